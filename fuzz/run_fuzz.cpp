// Compile and run through the runner in the language the first byte selects. A run ends
// after a budget of statements (the run-line notice raises), and allocations above a cap
// fail as they would when memory runs out, so that runaway scripts end quickly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <typeinfo>

#include "engine/backend/script_runner.h"
#include "engine/runtime/script.h"
#include "engine/runtime/statements.h"
#include "fuzz/fuzz_support.h"
#include "platform/exceptions.h"

namespace {

constexpr int kStatementBudget = 5000;
constexpr size_t kAllocationCap = size_t{32} << 20;
bool g_capAllocations = false;

// Thrown by the run-line notice when the budget is spent; no script try catches it.
struct BudgetSpent {};

void* Allocate(size_t size) noexcept {
  if (g_capAllocations && size > kAllocationCap) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}
void* AllocateOrThrow(size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

// --- Loops that may run forever without a notice ---------------------------------------------

// What a pass over a statement list reaches first.
enum class Reach { Nothing, Notice, Continue, Leaves };

bool IsPlain(const qor::TfsStatement& s) { return typeid(s) == typeid(qor::TfsStatement); }

Reach FirstReached(const qor::TfsStatement& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const qor::TfsStatement& s = *list.Statement(i);
    if (IsPlain(s)) {
      if (const Reach r = FirstReached(s); r != Reach::Nothing) return r;
    } else if (typeid(s) == typeid(qor::TfsContinueStmt)) {
      return Reach::Continue;
    } else if (typeid(s) == typeid(qor::TfsBreakStmt)) {
      return Reach::Leaves;
    } else if (typeid(s) != typeid(qor::TfsWithStmt)) {
      return Reach::Notice;
    }
  }
  return Reach::Nothing;
}

bool Ends(Reach r) { return r == Reach::Notice || r == Reach::Leaves; }

// True when some loop in the tree can repeat without raising a notice.
bool HasSilentLoop(const qor::TfsStatement& s, int depth = 0) {
  if (depth > 2000) return true;
  if (dynamic_cast<const qor::TfsCppForStmt*>(&s) != nullptr) {
    const auto& loop = static_cast<const qor::TfsCppForStmt&>(s);
    if (!Ends(FirstReached(loop)) && !Ends(FirstReached(*loop.SecondStmt))) return true;
    if (HasSilentLoop(*loop.FirstStmt, depth + 1) || HasSilentLoop(*loop.SecondStmt, depth + 1))
      return true;
  } else if (dynamic_cast<const qor::TfsRepeatStmt*>(&s) != nullptr ||
             dynamic_cast<const qor::TfsWhileStmt*>(&s) != nullptr ||
             dynamic_cast<const qor::TfsForStmt*>(&s) != nullptr ||
             dynamic_cast<const qor::TfsVbForStmt*>(&s) != nullptr) {
    if (!Ends(FirstReached(s))) return true;
  } else if (const auto* branch = dynamic_cast<const qor::TfsIfStmt*>(&s)) {
    if (HasSilentLoop(*branch->ElseStmt, depth + 1)) return true;
  } else if (const auto* choice = dynamic_cast<const qor::TfsCaseStmt*>(&s)) {
    if (HasSilentLoop(*choice->ElseStmt, depth + 1)) return true;
  } else if (const auto* guard = dynamic_cast<const qor::TfsTryStmt*>(&s)) {
    if (HasSilentLoop(*guard->ExceptStmt, depth + 1)) return true;
  }
  for (int i = 0; i < s.Count(); ++i)
    if (HasSilentLoop(*s.Statement(i), depth + 1)) return true;
  return false;
}

bool SessionHasSilentLoop(const qor::TfsScript& session, int depth = 0) {
  if (depth > 100) return true;
  if (session.ProgramStatement && HasSilentLoop(*session.ProgramStatement)) return true;
  for (int i = 0; i < session.ItemCount(); ++i) {
    const auto* procedure = dynamic_cast<const qor::TfsProcVariable*>(session.ItemObject(i));
    if (procedure && procedure->LocalSession &&
        SessionHasSilentLoop(*procedure->LocalSession, depth + 1))
      return true;
  }
  return false;
}

}  // namespace

// Every replaceable plain form goes through malloc and free, so that the sanitizers see
// matching pairs.
void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qor::fuzz::InitEngine();
  const qor::fuzz::LanguageInput input = qor::fuzz::SplitLanguageInput(data, size);
  qor::TfsScript session;
  session.OnGetUnit = [&input](qor::TfsScript*, const std::string&, std::string& text) {
    text.assign(input.Text);
  };
  // The first notice comes after the compile and before any loop runs: a program with a
  // loop that may never raise one is not run.
  int statements = 0;
  session.OnRunLine = [&](qor::TfsScript*, const std::string&, const std::string&) {
    if (statements++ == 0 && SessionHasSilentLoop(session)) throw BudgetSpent{};
    if (statements > kStatementBudget) throw BudgetSpent{};
  };
  g_capAllocations = true;
  try {
    const qor::TfsRunOutcome outcome = qor::RunScript(session, input.Language, input.Text, "x");
    (void)qor::ResultValueText(outcome.Result);
  } catch (const qor::Exception&) {
  } catch (const std::bad_alloc&) {
  } catch (const BudgetSpent&) {
  }
  g_capAllocations = false;
  return 0;
}
