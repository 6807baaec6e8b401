#pragma once
// Small tools the builder's phases share: element names and texts, the failure of a build
// step, scoped settings, default values and copies of IL elements.

#include <memory>
#include <string>
#include <string_view>

#include "engine/frontend/xml_document.h"
#include "engine/runtime/variables.h"
#include "platform/variant.h"

namespace qor::il {

std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
// Equal without regard to ASCII case.
bool SameText(std::string_view a, std::string_view b);

// The element's kind, found from its name without case when the element was made.
inline bool Is(const TfsXMLItem* element, IlKind kind) { return element->Kind() == kind; }

inline std::string TextOf(const TfsXMLItem* element) { return element->Text(); }

// Sets a variable for a scope and gives it back its value when the scope ends.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& variable, T value) : variable_(variable), saved_(variable) { variable = value; }
  ~ScopedValue() { variable_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& variable_;
  T saved_;
};

// The element nesting of a tree (the root counts 1), walked without recursion; limit + 1
// once it is deeper than limit.
int ElementDepth(const TfsXMLItem* root, int limit);

// Default initial value of a declared type code.
Variant DefaultValueOf(TfsTypeCode code);

// A variable or a parameter: the items whose value may be read while building.
bool IsPlainValueItem(const TfsCustomVariable* item);

// An element with a text attribute (none for an empty text) and a position (none for an
// Empty one).
std::unique_ptr<TfsXMLItem> NewElement(std::string_view name, std::string_view text,
                                       const TfsSourcePos& pos);
std::unique_ptr<TfsXMLItem> CopyOf(const TfsXMLItem* element);

// "a.b[...]": the names of a path element, for messages. The hidden variable of a with
// statement (a name starting with a digit) is not shown.
std::string PathText(const TfsXMLItem& element);

}  // namespace qor::il
