// The builder's paths: designators, their steps, arguments and automation tails.

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "engine/backend/expression_builder.h"
#include "engine/backend/il_builder.h"
#include "engine/backend/il_builder_support.h"
#include "engine/backend/ole_helper.h"
#include "engine/frontend/compile_messages.h"
#include "engine/frontend/tokenizer.h"
#include "engine/frontend/xml_document.h"
#include "engine/runtime/helpers.h"
#include "engine/runtime/script.h"
#include "engine/runtime/script_tools.h"
#include "engine/runtime/statements.h"
#include "platform/exceptions.h"
#include "platform/object_registry.h"

namespace qor {

using namespace il;

// --- Designators ---------------------------------------------------------------------------

std::unique_ptr<TfsDesignator> TfsILBuilder::BuildDesignator(TfsXMLItem* element, TfsScript* scope,
                                                             TfsDesignatorPurpose purpose) {
  // Unlike BuildPath, this never returns null: a lone variable, for which BuildPath makes no
  // designator, is wrapped in one here.
  TfsCustomVariable* variable = nullptr;
  std::unique_ptr<TfsDesignator> designator = BuildPath(element, scope, purpose, variable);
  if (!designator) designator = std::make_unique<TfsVariableDesignator>(scope, variable);
  return designator;
}

namespace {

// The kind that a path whose first step reaches item, over the children of its element, is
// likely to finish as: what Finish makes of a variable and one index step. The class made
// for it is kept when Finish agrees.
TfsDesignatorKind LikelyKind(const TfsXMLItem* element, const TfsCustomVariable* item) {
  // Only a name, a bracket node and then nothing but expressions qualifies: "a[i, j]" has the four
  // children a, [, i, j and passes, while "a[i].b" ends in another node and stays General. A wrong
  // guess costs only a rebuild in Specialise.
  const int count = element->ChildCount();
  if (count < 3 || !Is(element->Child(1), IlKind::Node) || element->Child(1)->Text() != "[")
    return TfsDesignatorKind::General;
  for (int i = 2; i < count; ++i)
    if (!Is(element->Child(i), IlKind::Expr)) return TfsDesignatorKind::General;
  if (dynamic_cast<const TfsStringVariable*>(item)) return TfsDesignatorKind::StringChar;
  if (item->TypeCode == tcArray && dynamic_cast<const TfsVariable*>(item))
    return TfsDesignatorKind::ArrayElement;
  return TfsDesignatorKind::General;
}

}  // namespace

std::unique_ptr<TfsDesignator> TfsILBuilder::BuildPath(TfsXMLItem* element, TfsScript* scope,
                                                       TfsDesignatorPurpose purpose,
                                                       TfsCustomVariable*& variable) {
  // On return variable is set exactly when the result is null, so callers can test either one.
  variable = nullptr;
  std::unique_ptr<TfsDesignator> designator;
  int from = 0;
  TfsXMLItem* head = element->ChildCount() > 0 ? element->Child(0) : nullptr;
  // An open "with" could claim the first name, and the other purposes add steps of their own, so
  // both take the general walk below.
  if (purpose == dpPlain && withList_.empty() && head != nullptr && Is(head, IlKind::Node)) {
    // The first name resolved before the designator is made, as the walk below would.
    NoteErrorPosition(head);
    const bool takesArguments = element->ChildCount() > 1 && Is(element->Child(1), IlKind::Expr);
    TfsCustomVariable* item = LookupOrDeclare(scope, TextOf(head), takesArguments);
    // Anything that takes parameters, or is not a TfsVariable, still needs a step to carry its
    // arguments and be checked.
    if (element->ChildCount() == 1 && item->ParamCount() == 0 && dynamic_cast<TfsVariable*>(item)) {
      variable = item;  // nothing would read the step: no designator
      return nullptr;
    }
    designator = NewDesignatorOfKind(LikelyKind(element, item), scope);
    TfsDesignatorItem* step = designator->AddStep();
    step->SourcePos = PosToKeep();
    step->Ref = item;
    // The head has already become the first step, so the walk starts behind it.
    from = 1;
  } else {
    designator = std::make_unique<TfsDesignator>(scope);
  }
  // Set before the walk, because the early returns through LeftLate read it.
  designator->Purpose = purpose;

  for (int i = from; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    if (Is(child, IlKind::Node)) {
      if (designator->StepCount() > 0) {
        // False means the path is closed: either a copy of the element was stored for run time or
        // the automation tail has consumed the remaining children. Walking on would add steps
        // twice.
        if (!BuildLaterNode(*designator, element, i, scope)) return LeftLate(std::move(designator));
        continue;
      }
      const std::string text = TextOf(child);
      TfsDesignatorItem* step = designator->AddStep();
      step->SourcePos = PosToKeep();
      // Arguments follow the name directly: a call (an index has its bracket node first).
      const bool takesArguments =
          i + 1 < element->ChildCount() && Is(element->Child(i + 1), IlKind::Expr);
      // The innermost "with" objects are asked first, and only then the scope. The step must
      // already be the last one, since the object's step is inserted right before it.
      if (!ResolveThroughWith(*designator, step, text, element, scope))
        step->Ref = LookupOrDeclare(scope, text, takesArguments);
      if (designator->HasLateCopy()) return LeftLate(std::move(designator));
      if (purpose == dpConstruct) {
        // Create is added directly after the class name, so arguments that follow attach to it
        // through LastStep: "TFoo(1, 2)" becomes the steps TFoo and Create, with 1 and 2 on
        // Create.
        auto* cls = dynamic_cast<TfsClassVariable*>(step->Ref);
        if (!cls) Fail(std::string(SClassRequired));
        TfsCustomVariable* create = cls->FindMember("Create");
        if (!create) Fail(NameMessage(SIdUndeclared, "Create"));
        TfsDesignatorItem* createStep = designator->AddStep();
        createStep->SourcePos = PosToKeep();
        createStep->Ref = create;
      }
    } else if (Is(child, IlKind::Expr)) {
      if (designator->StepCount() == 0) continue;
      // An index lands on the step that BuildLaterNode added for the bracket, or on the property
      // itself when that takes the index as its own argument.
      TfsDesignatorItem* step = designator->LastStep();
      // A macro routine receives its arguments as their source texts.
      step->AddExpr(BuildExpression(child, scope, step->Ref != nullptr && step->Ref->IsMacro));
    } else if (Is(child, IlKind::Addr)) {
      // Only an Addr followed by a single name is accepted; a longer path is refused.
      if (element->ChildCount() != 2 || !Is(element->Child(1), IlKind::Node))
        Fail(std::string(SVarRequired));
      // The name is stored as the value of an unnamed string variable that is added to the scope,
      // and the step refers to that variable. The loop is then left, because the name node has
      // been used up here.
      auto* address =
          scope->AddItem("", std::make_unique<TfsStringVariable>("", "String", tcString));
      address->SetValue(Variant(TextOf(element->Child(1))));
      TfsDesignatorItem* step = designator->AddStep();
      step->SourcePos = PosToKeep();
      step->Ref = address;
      break;
    }
  }
  if (designator->StepCount() == 0) Fail(NameMessage(SIdUndeclared, ""));

  if (purpose == dpRelease) {
    // The operand first: what is no object is refused at its own position.
    TfsCustomVariable* last = designator->LastStep()->Ref;
    // A variant is let through because it may hold an object at run time.
    if (!last || (last->TypeCode != tcClass && last->TypeCode != tcVariant)) {
      ReturnToPos(designator->LastStep()->SourcePos);
      Fail(std::string(SClassRequired));
    }
    // A variant has no declared class to search, so Free is taken from TObject for both kinds of
    // operand.
    TfsCustomVariable* release = RequireClass("TObject")->FindMember("Free");
    if (!release) Fail(NameMessage(SIdUndeclared, "Free"));
    TfsDesignatorItem* step = designator->AddStep();
    step->SourcePos = PosToKeep();
    step->Ref = release;
  }
  // The order matters: Finish settles the kind that Specialise compares, and the argument check
  // then works on the object that is actually returned.
  designator->Finish();
  designator = Specialise(std::move(designator));
  CheckArguments(*designator);
  return designator;
}

// A path resolved when it runs; one that frees needs TObject, whatever it comes to. It is
// accessed through the kind switch, which rebuilds it first.
std::unique_ptr<TfsDesignator> TfsILBuilder::LeftLate(std::unique_ptr<TfsDesignator> designator) {
  if (designator->Purpose == dpRelease) RequireClass("TObject");
  // A class picked early by LikelyKind no longer fits once the path is left for run time. The late
  // copy is what the path is rebuilt from, so it has to move along with the steps.
  if (designator->ClassKind() != TfsDesignatorKind::General) {
    auto general = std::make_unique<TfsDesignator>(designator->Session);
    general->Purpose = designator->Purpose;
    general->TakeOver(*designator);
    general->LateCopy = std::move(designator->LateCopy);
    designator = std::move(general);
  }
  return designator;
}

// The designator in the class of its kind: as it is when it was made in that class.
std::unique_ptr<TfsDesignator> TfsILBuilder::Specialise(std::unique_ptr<TfsDesignator> designator) {
  // If the early guess was right the same object goes back; otherwise its steps are handed to a
  // new designator of the settled kind.
  if (designator->ClassKind() == designator->Kind()) return designator;
  std::unique_ptr<TfsDesignator> special =
      NewDesignatorOfKind(designator->Kind(), designator->Session);
  special->Purpose = designator->Purpose;
  special->TakeOver(*designator);
  return special;
}

bool TfsILBuilder::ResolveThroughWith(TfsDesignator& designator, TfsDesignatorItem* step,
                                      const std::string& name, TfsXMLItem* element,
                                      TfsScript* scope) {
  // Newest entry first, so an inner "with" hides members of the same name in an outer one. Entries
  // whose variable is not local to this scope are passed over.
  for (auto entry = withList_.rbegin(); entry != withList_.rend(); ++entry) {
    TfsCustomVariable* hidden = scope->FindLocal(entry->Name);
    if (!hidden) continue;
    // For a variant, a name that the scope already knows wins and ends the search; LookupOrDeclare
    // then resolves it.
    if (hidden->TypeCode == tcVariant) {
      // The object is known only at run time: the whole path is looked up then.
      if (scope->Find(name)) return false;
      step->Ref = hidden;
      designator.Finish();
      std::unique_ptr<TfsXMLItem> copy = CopyOf(element);
      // The copy must name the object explicitly, since it is looked up later as a path of its
      // own: "Caption" inside the "with" becomes the entry's name followed by Caption. The element
      // itself is not changed.
      copy->InsertChild(0, NewElement("node", entry->Name, step->SourcePos));
      designator.MarkLate(std::move(copy));
      return true;
    }
    TfsClassVariable* cls = RequireClass(hidden->TypeName);
    if (TfsCustomVariable* member = cls->FindMember(name)) {
      // The steps go from "Caption" to "object, Caption". The member stays last, so arguments that
      // follow still attach to it.
      TfsDesignatorItem* objectStep = designator.InsertStep(designator.StepCount() - 1);
      objectStep->SourcePos = step->SourcePos;
      objectStep->Ref = hidden;
      step->Ref = member;
      return true;
    }
  }
  return false;
}

bool TfsILBuilder::BuildLaterNode(TfsDesignator& designator, TfsXMLItem* element, int childIndex,
                                  TfsScript* scope) {
  // Returns true when the walk in BuildPath should go on with the next child, and false when the
  // rest of the path has been dealt with here.
  TfsXMLItem* child = element->Child(childIndex);
  const std::string text = TextOf(child);
  const bool isIndex = text == "[";
  TfsDesignatorItem* prev = designator.LastStep();
  TfsCustomVariable* prevItem = prev->Ref;

  // An indexed property takes the indexes that follow as its own arguments.
  if (auto* method = dynamic_cast<TfsMethodHelper*>(prevItem);
      method && method->IndexMethod && !prev->IndexMark) {
    // The mark lets a property claim one bracket only. In "p[1][2]" the first bracket marks p and
    // adds no step, so 1 becomes its argument; the second finds the mark and indexes the result by
    // its type.
    prev->IndexMark = true;
    ReturnToPos(prev->SourcePos);
    if (!isIndex) Fail(std::string(SIndexRequired));
    return true;
  }

  // A variant's declared type says nothing about its members, so the value it holds during the
  // build decides how the path continues.
  TfsTypeCode t = prevItem->TypeCode;
  const bool readable = IsPlainValueItem(prevItem);
  if (t == tcVariant) {
    if (!readable) {
      // The value of a call or helper is known only at run time: members are dispatched.
      if (isIndex) Fail(std::string(SArrayRequired));
      BuildAutomationTail(designator, element, childIndex, scope);
      designator.Finish();
      return false;
    }
    const Variant value = prevItem->GetValue();
    // With no value yet there is nothing to judge by, so the path is left for run time.
    if (value.IsEmptyOrNull()) {
      MakeLate(designator, element);
      return false;
    }
    // Only the local type code changes; the variable itself remains a variant.
    if (value.VType() == varString) {
      t = tcString;
    } else if (value.IsDispatch()) {
      BuildAutomationTail(designator, element, childIndex, scope);
      designator.Finish();
      return false;
    } else if (value.IsArray()) {
      if (!isIndex) Fail(std::string(SIndexRequired));
      // The helper's step receives the index expressions that follow as its arguments.
      TfsDesignatorItem* step = designator.AddStep();
      step->SourcePos = PosToKeep();
      step->Ref = script_->Find("__ArrayHelper");
      if (!step->Ref) Fail(NameMessage(SIdUndeclared, "__ArrayHelper"));
      return true;
    } else {
      TObject* object = nullptr;
      if (value.IsInteger()) {
        const int64_t ref = value.AsInt64();
        // A zero reference is an object not assigned yet, so it is treated like an empty value. A
        // nonzero number that leads to no object fails below.
        if (ref == 0) {
          MakeLate(designator, element);
          return false;
        }
        object = TryRefToObject(ref);
      }
      if (!object) Fail(std::string(SArrayRequired));
      // The class case below reads the class from TypeName, which therefore has to be set before
      // the switch.
      prevItem->TypeName = object->ClassName();
      t = tcClass;
    }
  }

  TfsDesignatorItem* step = nullptr;
  // The step is made only once a case has settled on one, so the branch that gives the path up for
  // run time does not find a half-filled step at the end.
  auto newStep = [&]() {
    step = designator.AddStep();
    step->SourcePos = PosToKeep();
    return step;
  };

  switch (t) {
    case tcString: {
      if (!isIndex) Fail(std::string(SStringError));
      newStep()->Ref = script_->Find("__StringHelper");
      if (!step->Ref) Fail(NameMessage(SIdUndeclared, "__StringHelper"));
      return true;
    }
    case tcClass: {
      TfsClassVariable* cls = RequireClass(prevItem->TypeName);
      if (isIndex) {
        if (!cls->DefProperty) Fail(FormatMessage(SClassError, prevItem->TypeName));
        newStep()->Ref = cls->DefProperty;
        // Marked at once, because this bracket is already the property's own. Without it the next
        // node would be taken for the missing index.
        step->IndexMark = true;
        return true;
      }
      if (TfsCustomVariable* member = cls->FindMember(text)) {
        newStep()->Ref = member;
        return true;
      }
      if (!readable) Fail(NameMessage(SIdUndeclared, text));
      const Variant value = prevItem->GetValue();
      // The declared class lacks the name, but the object assigned later may still offer it, so an
      // empty reference postpones the lookup. The result type is unknown until then, hence
      // variant.
      if (value.IsEmptyOrNull() || (value.IsInteger() && value.AsInt64() == 0)) {
        designator.TruncateSteps(1);
        designator.Finish();
        designator.TypeCode = tcVariant;
        designator.MarkLate(CopyOf(element));
        return false;
      }
      TObject* object = value.IsInteger() ? TryRefToObject(value.AsInt64()) : nullptr;
      if (auto* component = dynamic_cast<TComponent*>(object)) {
        // A component that the object owns can be reached by name as if it were a field. The
        // reference is read now, so the step keeps the component found during the build.
        if (TComponent* owned = component->FindComponent(text)) {
          auto* item =
              scope->AddItem("", std::make_unique<TfsVariable>("", owned->ClassName(), tcClass));
          item->Value = Variant(ObjectToRef(owned));
          newStep()->Ref = item;
          return true;
        }
      }
      // Fail does not return, so control cannot run on into the array case.
      Fail(NameMessage(SIdUndeclared, text));
    }
    case tcArray: {
      if (!prevItem->RefItem) Fail(std::string(SArrayRequired));
      newStep()->Ref = prevItem->RefItem;
      return true;
    }
    default:
      Fail(std::string(SArrayRequired));
  }
}

void TfsILBuilder::BuildAutomationTail(TfsDesignator& designator, TfsXMLItem* element,
                                       int fromChild, TfsScript* scope) {
  // Takes all children up to the end of the path. For "Cells[1, 2].Value" it makes a Cells step
  // with two arguments and a Value step without any.
  for (int i = fromChild; i < element->ChildCount(); ++i) {
    TfsXMLItem* child = element->Child(i);
    NoteErrorPosition(child);
    if (Is(child, IlKind::Node)) {
      const std::string text = TextOf(child);
      // Indexes travel as arguments of the member before them, so the bracket needs no step.
      if (text == "[") continue;
      TfsDesignatorItem* step = designator.AddStep();
      step->SourcePos = PosToKeep();
      // Each occurrence gets a helper of its own, because parameters are added to it below to
      // match the arguments written at this place.
      step->Ref = scope->AddItem("", std::make_unique<TfsOLEHelper>(text));
    } else if (Is(child, IlKind::Expr)) {
      TfsDesignatorItem* step = designator.LastStep();
      // Arguments belong to a member; an index on the object itself names none.
      if (!dynamic_cast<TfsOLEHelper*>(step->Ref)) Fail(std::string(SArrayRequired));
      step->AddExpr(BuildExpression(child, scope));
      step->Ref->AddParam(std::make_unique<TfsParamItem>("", false, false, "", tcVariant));
    }
  }
}

void TfsILBuilder::CheckArguments(TfsDesignator& designator) {
  // Works through the steps in order and leaves each checked one with exactly as many arguments as
  // its item has parameters.
  for (int i = 0; i < designator.StepCount(); ++i) {
    TfsDesignatorItem* step = designator.Step(i);
    TfsCustomVariable* item = step->Ref;
    if (!item || dynamic_cast<TfsDesignator*>(item)) continue;
    ReturnToPos(step->SourcePos);
    if (step->ExprCount() < item->RequiredParamCount()) Fail(std::string(SNotEnoughParams));
    if (step->ExprCount() > item->ParamCount()) Fail(std::string(STooManyParams));
    // With three parameters, one of them required, and one argument given, this adds the defaults
    // of parameters 1 and 2. The loop below relies on that when it reads an argument for each
    // parameter.
    for (int j = step->ExprCount(); j < item->ParamCount(); ++j) {
      auto constant = std::make_unique<TfsExpression>(script_);
      constant->SourcePos = step->SourcePos;
      TfsExpressionBuilder builder(*constant);
      builder.AppendConstant(item->Param(j)->DefaultValue);
      builder.Complete();
      step->AddExpr(std::move(constant));
    }
    for (int j = 0; j < item->ParamCount(); ++j) {
      TfsCustomExpression* argument = step->Expr(j);
      // Moves the error position from the step to the argument, so a type mismatch is reported
      // where the argument stands.
      ReturnToPos(argument->SourcePos);
      CheckAssignable(item->Param(j), argument);
    }
  }
}

}  // namespace qor
