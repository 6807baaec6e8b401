// Late binding: a path whose previous item is a Variant cannot be resolved when it is built
// (v.Count, with v holding an automation object at run time). It keeps a copy of its IL and
// is built again at its first use, through the binder its session is handed.

#include "engine/backend/il_builder.h"
#include "engine/backend/il_builder_support.h"
#include "engine/frontend/compile_error.h"
#include "engine/frontend/compile_messages.h"
#include "engine/frontend/xml_document.h"
#include "engine/runtime/late_binder.h"
#include "platform/exceptions.h"

namespace qor {

using namespace il;

namespace {

class TfsBuilderLateBinder final : public TfsLateBinder {
 public:
  std::unique_ptr<TfsDesignator> Rebuild(const TfsXMLItem& copy, TfsScript* session,
                                         TfsDesignatorPurpose purpose) const override {
    TfsILBuilder builder(session);
    auto element = CopyOf(&copy);
    std::unique_ptr<TfsDesignator> designator;
    try {
      designator = builder.BuildDesignator(element.get(), session, purpose);
    } catch (const ECompileError& error) {
      // At run time the failure is a plain error of the statement that uses the path.
      throw Exception(error.Message());
    }
    if (designator->HasLateCopy())
      throw Exception(NameMessage("Object not assigned: ", PathText(copy)));
    return designator;
  }
};

}  // namespace

const TfsLateBinder& BuilderLateBinder() {
  static const TfsBuilderLateBinder binder;
  return binder;
}

void TfsILBuilder::MakeLate(TfsDesignator& designator, TfsXMLItem* element) {
  designator.Finish();
  designator.MarkLate(CopyOf(element));
}

}  // namespace qor
