#pragma once
// How a path whose shape is known only at run time reaches the builder: the session it was
// built in is handed a binder by the builder (the back end), and the path calls it at its
// first use.

#include <memory>

#include "engine/runtime/designator.h"

namespace qor {

class TfsScript;
class TfsXMLItem;

class TfsLateBinder {
 public:
  // Builds a designator again from its late IL copy, in the session it was built in, for the
  // purpose it was built for. Raises the builder's message when a name does not resolve, and
  // a run-time error when the object the path goes through is still not assigned.
  virtual std::unique_ptr<TfsDesignator> Rebuild(const TfsXMLItem& copy, TfsScript* session,
                                                 TfsDesignatorPurpose purpose) const = 0;

 protected:
  ~TfsLateBinder() = default;
};

}  // namespace qor
