#include "framework/script.h"

#include <cstring>

#include "framework/class_registry.h"
#include "platform/class_builder.h"
#include "platform/text_compare.h"

namespace qor {

QOR_IMPLEMENT_CLASS(TVQScript, );

// ---- method list -------------------------------------------------------------

std::string ArgTypeWord(int32_t typeCode, bool authorware) {
  switch (typeCode) {
    case atObject: return "object";
    case atInteger: return "integer";
    case atString: return "string";
    case atFloat: return "float";
    case atRect: return "rect";
    case atPoint: return "point";
    case atColor: return "color";
    case atSymbol: return "symbol";
    case atList: return "list";
    case atPropList: return authorware ? "any" : "proplist";
    default: return {};
  }
}

IVQScriptFunction* TVQScriptFunction::AddArg(const std::string& name, int32_t typeCode) {
  ArgText += ArgText.empty() ? " " : ", ";
  ArgText += ArgTypeWord(typeCode, AppInfo().IsAuthorware());
  ArgText += ' ';
  ArgText += name;
  return this;
}

namespace {

bool IsNew(const std::string& name) { return AnsiSameText(name, "new"); }
bool IsForget(const std::string& name) { return AnsiSameText(name, "forget"); }

} // namespace

void TVQScriptFunctions::Append(const std::string& name, const std::string& comment, int32_t kind) {
  items_.push_back(MakeVQ<TVQScriptFunction>(name, comment, kind));
}

IVQScriptFunction* TVQScriptFunctions::Declare(const std::string& name, const std::string& comment, int32_t kind) {
  size_t n = items_.size();
  if (n == 0 && !IsNew(name)) Append("new", "", kMethodNew);
  if (n <= 1 && !IsNew(name) && !IsForget(name)) Append("forget", "", kMethodForget);
  Append(name, comment, IsNew(name) ? kMethodNew : IsForget(name) ? kMethodForget : kind);
  return items_.back().get();
}

std::string TVQScriptFunctions::GetMsgTable(const std::string& xtraName) const {
  return MsgTable(xtraName, AppInfo().IsAuthorware());
}

std::string TVQScriptFunctions::MsgTable(const std::string& xtraName, bool /*authorware*/) const {
  if (items_.empty()) return {};
  std::string text = "xtra " + xtraName + "\n";
  for (const auto& f : items_) {
    if (f->Kind == kMethodStar) text += "* ";
    else if (f->Kind == kMethodPlus) text += "+ ";
    text += f->Name;
    if (IsNew(f->Name) || IsForget(f->Name))
      text += f->ArgText.empty() ? " object me" : " object me, " + f->ArgText;
    else
      text += f->ArgText;
    if (!f->Comment.empty()) text += " -- " + f->Comment;
    text += '\n';
  }
  return text;
}

// ---- TVQScript ---------------------------------------------------------------

void* TVQScript::FindInterface(const MoaID& iid) {
  if (iid == IMoaMmXScript::kIID) return static_cast<IMoaMmXScript*>(this);
  if (iid == IMoaMmXScriptAux::kIID) return static_cast<IMoaMmXScriptAux*>(this);
  return TVQClass::FindInterface(iid);
}

void TVQScript::DefaultCall(MoaLong, IVQArgList*, IVQValue*) {}

std::string TVQScript::MethodName(MoaLong methodIndex) {
  if (!methods_) {
    for (TVQClassEntry& entry : ClassRegistry())
      if (entry.Class->Info() == ClassInfo()) {
        methods_ = entry.Methods;
        break;
      }
  }
  if (!methods_ || methodIndex < 0 || methodIndex >= methods_->Count()) return {};
  return methods_->Item(methodIndex).Name;
}

void TVQScript::Dispatch(MoaCallRecord& call, IMoaMmValue* services) {
  auto args = MakeVQ<TVQArgList>();
  args->ReadHostArgs(services, call.argCount, call.args);
  ResultValue()->ClearValue();
  std::string name = MethodName(call.methodIndex);
  bool called = false;
  TVQCallState state{ResultValue(), false};
  if (!name.empty()) {
    if (name.size() > 255) name.resize(255);
    if (PublishedMethod method = MethodAddress(name)) {
      state.Handled = true;
      called = true;
      method(this, static_cast<IVQArgList*>(args.get()), &state);
    }
  }
  if (!called || !state.Handled) DefaultCall(call.methodIndex, args.get(), ResultValue());
  ResultValue()->WriteHostValue(services, call.result);
}

MoaError MOA_CALL TVQScript::Call(MoaCallRecord* call) {
  if (call == nullptr) return kMoaErrNone;
  try {
    MoaPtr<IMoaMmValue> services = GetValueServices();
    if (!services) return kMoaErrNone;
    // Keeps the object alive through a method that makes the host drop it.
    AddRef();
    struct Unhold {
      TVQScript* self;
      ~Unhold() { self->Release(); }
    } unhold{this};
    Dispatch(*call, services.get());
  } catch (...) {
    // Failures inside a method never reach the host; the result is not written.
  }
  return kMoaErrNone;
}

namespace {

// The argument array of a handler call, in host memory; releases the
// argument values and frees the array when it goes.
class HandlerArgs {
public:
  HandlerArgs(const TVQClass& owner, IMoaMmValue* services, int32_t count)
      : owner_(owner), services_(services), count_(count) {
    if (count_ <= 0) return;
    size_t bytes = static_cast<size_t>(count_) * sizeof(MoaMmValue);
    values_ = static_cast<MoaMmValue*>(owner_.AllocHostMemory(static_cast<MoaUlong>(bytes)));
    if (values_) std::memset(values_, 0, bytes);
  }
  HandlerArgs(const HandlerArgs&) = delete;
  HandlerArgs& operator=(const HandlerArgs&) = delete;
  ~HandlerArgs() {
    if (!values_) return;
    for (int32_t i = 0; i < count_; ++i) {
      THostValue held(services_);
      *held.out() = values_[i];
    }
    owner_.FreeHostMemory(values_);
  }

  bool Ready() const noexcept { return count_ <= 0 || values_ != nullptr; }
  MoaMmValue* Values() noexcept { return values_; }

private:
  const TVQClass& owner_;
  IMoaMmValue* services_;
  int32_t count_;
  MoaMmValue* values_ = nullptr;
};

} // namespace

void TVQScript::CallHandler(IVQArgList* args, MoaMmSymbol handler, VQPtr<IVQValue>& result) {
  result.reset();
  TVQPlayer* player = Player();
  if (player == nullptr) return;
  MoaPtr<IMoaMmValue> services = GetValueServices();
  if (!services) return;
  int32_t count = args ? args->Count() : 0;
  HandlerArgs hostArgs(*this, services.get(), count);
  if (!hostArgs.Ready()) return;
  for (int32_t i = 0; i < count; ++i) WriteHostValue(services.get(), *args->GetItem(i), hostArgs.Values()[i]);
  THostValue returned(services.get());
  if (player->Host()->CallHandler(handler, count, hostArgs.Values(), returned.out()) != kMoaErrNone) return;
  auto value = MakeVQ<TVQValue>();
  value->ReadHostValue(services.get(), returned.value());
  result = value;
}

} // namespace qor
