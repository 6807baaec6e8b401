#pragma once
// Format strings, picture formatting of numbers and edit masks.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/variant.h"

namespace qor {

// One argument of Format.
class FormatArg {
public:
    enum class Kind : uint8_t { Integer, Int64, Float, String, Boolean, Variant };

    FormatArg(int32_t value) : kind_(Kind::Integer), integer_(value) {}
    FormatArg(int64_t value) : kind_(Kind::Int64), integer_(value) {}
    FormatArg(double value) : kind_(Kind::Float), floating_(value) {}
    FormatArg(bool value) : kind_(Kind::Boolean), integer_(value ? 1 : 0) {}
    FormatArg(std::string value) : kind_(Kind::String), text_(std::move(value)) {}
    FormatArg(const char* value) : kind_(Kind::String), text_(value) {}
    static FormatArg FromVariant(Variant value) {
        FormatArg arg(0);
        arg.kind_ = Kind::Variant;
        arg.variant_ = std::move(value);
        return arg;
    }

    Kind kind() const { return kind_; }
    bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Int64; }
    int64_t Integer() const { return integer_; }
    double Float() const { return floating_; }
    const std::string& Text() const { return text_; }
    const Variant& VariantValue() const { return variant_; }

private:
    Kind kind_;
    int64_t integer_ = 0;
    double floating_ = 0;
    std::string text_;
    Variant variant_;
};

// Widths and precisions above this bound are rejected as an invalid directive.
inline constexpr int64_t MaxFormatWidth = 100000;

// Directives %[index:][-][width][.precision]type with types d u x e f g n m p s;
// "*" takes index, width or precision from the next argument. A bad directive or
// an argument of the wrong kind raises EConvertError "Format '%d' invalid or
// incompatible with argument"; a missing one "No argument for format '%d'".
std::string Format(const std::string& format, std::span<const FormatArg> args);
std::string Format(const std::string& format, std::initializer_list<FormatArg> args);

// Picture formatting: 0 # . , E+ E- e+ e- 'xx' "xx" and up to three ';' sections.
std::string FormatFloat(const std::string& format, double value);

// Edit mask "mask;save-literals;blank" applied to value.
std::string FormatMaskText(const std::string& editMask, const std::string& value);

}  // namespace qor
