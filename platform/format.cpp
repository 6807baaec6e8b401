/*
 * Builds display text in three ways: Format expands percent directives over an argument list,
 * FormatFloat applies a picture with up to three sections, and FormatMaskText fits a value into an
 * edit mask. Floating-point values are mostly rounded to DecimalDigits first, and the helpers at
 * the top split those digits into integer, fraction and grouped text. Formatter walks its text
 * once, with a cursor and an argument index that its methods share. FormatFloat has each section
 * analysed before a PictureWriter prepares digits and writes them. An edit mask is parsed into
 * positions, which are then filled from left to right.
 */
#include "platform/format.h"

#include <cmath>

#include "platform/exceptions.h"
#include "platform/float_text.h"
#include "platform/locale.h"
#include "platform/text_routines.h"

namespace qor {
namespace {

// ---- shared number text --------------------------------------------------

// Integer part of a rounded value (no leading zeros; empty below 1).
std::string IntegerDigits(const DecimalDigits& d) {
    if (d.exponent <= 0) return {};
    std::string result = d.digits.substr(0, static_cast<size_t>(d.exponent));
    result.resize(static_cast<size_t>(d.exponent), '0');
    return result;
}

// The first `decimals` digits after the point of a rounded value.
std::string FractionDigits(const DecimalDigits& d, int decimals) {
    std::string result;
    result.reserve(static_cast<size_t>(decimals));
    for (int i = 0; i < decimals; ++i) {
        // Values below 0.1 have a negative exponent, and negative indexes stand for the zeros
        // after the point: 0.012 to 3 decimals has digits 12 and exponent -1, so the indexes -1, 0
        // and 1 give 012.
        int index = d.exponent + i;
        result += index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)] : '0';
    }
    return result;
}

// Inserts separator between groups of three digits.
std::string GroupThousands(const std::string& digits, char separator) {
    if (separator == '\0') return digits;
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts from the right, so the first group may be short: 1234567 gets a separator with 6
        // and with 3 digits left, giving 1,234,567 for a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) result += separator;
        result += digits[i];
    }
    return result;
}

// A value without digits also counts as zero, which is how the rounding functions return it.
bool IsZero(const DecimalDigits& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

std::string SpecialFloatText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// ---- Format --------------------------------------------------------------

constexpr int kMaxFixedIntegerDigits = 18;

// Writes one digit, the rest after the separator, and an exponent with a sign and at least three
// digits: 1234.5 at precision 4 becomes 1.235E+003 when the separator is a point. FixedText and
// CurrencyText also come here for values too long for fixed notation.
std::string ExponentText(double value, int precision, const FormatSettings& fs) {
    if (!std::isfinite(value)) return SpecialFloatText(value);
    if (precision < 1) precision = 1;
    DecimalDigits d = RoundToSignificant(value, precision);
    int exponent = 0;
    // Zero comes back without digits; it is written as zeros with exponent 0, so that digits[0]
    // exists below.
    if (d.digits.empty()) {
        d.digits.assign(static_cast<size_t>(precision), '0');
    } else {
        exponent = d.exponent - 1;
    }
    std::string result;
    if (d.negative) result += '-';
    result += d.digits[0];
    if (precision > 1) {
        result += fs.DecimalSeparator;
        result.append(d.digits, 1);
    }
    result += 'E';
    result += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 3) result.append(3 - digits.size(), '0');
    return result + digits;
}

// g++ 12 at -O3 reports -Wrestrict inside std::string's inlined copy for assigning a literal
// here and for "-" + text in IntegerText (GCC bug 105329): a false positive, the source is a
// literal that cannot overlap the string.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// Unsigned fixed text of |value|, with thousand separators when separator is not 0.
std::string AmountText(const DecimalDigits& d, int decimals, char separator, const FormatSettings& fs) {
    std::string integer = IntegerDigits(d);
    if (integer.empty()) integer = "0";
    std::string result = GroupThousands(integer, separator);
    if (decimals > 0) {
        result += fs.DecimalSeparator;
        result += FractionDigits(d, decimals);
    }
    return result;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string FixedText(double value, int decimals, char separator, const FormatSettings& fs) {
    if (!std::isfinite(value)) return SpecialFloatText(value);
    DecimalDigits d = RoundToDecimals(value, decimals);
    // Tested after rounding, so a carry into a nineteenth integer digit counts too. The original
    // value is then rounded afresh to 15 significant digits, and the requested decimals no longer
    // apply.
    if (d.exponent > kMaxFixedIntegerDigits) return ExponentText(value, 15, fs);
    std::string amount = AmountText(d, decimals, separator, fs);
    return d.negative && !IsZero(d) ? "-" + amount : amount;
}

std::string CurrencyText(double value, int decimals, const FormatSettings& fs) {
    if (!std::isfinite(value)) return SpecialFloatText(value);
    DecimalDigits d = RoundToDecimals(value, decimals);
    if (d.exponent > kMaxFixedIntegerDigits) return ExponentText(value, 15, fs);
    // In these patterns $ stands for the currency string and 1 for the amount; other characters
    // are copied. The settings index the tables directly, so the order of the entries is what
    // gives each setting its meaning.
    static const char* const positive[4] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negative[16] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)",  "-1$",  "1-$",   "1$-",
                                             "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    bool isNegative = d.negative && !IsZero(d);
    // The masks keep each index inside its table whatever the settings hold. AmountText gives no
    // sign, so a negative value shows it only through its pattern: -5 with NegCurrFormat 0 and no
    // decimals becomes ($5) when the currency string is $.
    const char* pattern = isNegative ? negative[fs.NegCurrFormat & 15] : positive[fs.CurrencyFormat & 3];
    std::string amount = AmountText(d, decimals, fs.ThousandSeparator, fs);
    std::string result;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$') result += fs.CurrencyString;
        else if (*p == '1') result += amount;
        else result += *p;
    }
    return result;
}

// Pads with leading zeros and never shortens. Callers pass text without a sign; 5 with precision 3
// gives 005, and a precision of -1 changes nothing.
std::string MinimumDigits(std::string digits, int64_t precision) {
    if (precision > static_cast<int64_t>(digits.size())) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return digits;
}

std::string HexDigits(uint64_t bits) {
    static const char hex[] = "0123456789ABCDEF";
    std::string result;
    // The loop runs at least once, so 0 gives one digit instead of empty text.
    do {
        result.insert(result.begin(), hex[bits & 15]);
        bits >>= 4;
    } while (bits != 0);
    return result;
}

// Expands one format text. It keeps references to the text and a view of the arguments, so both
// must outlive it. argIndex_ is not reset, so a second Run would go on from where the last one
// stopped taking arguments.
class Formatter {
public:
    Formatter(const std::string& format, std::span<const FormatArg> args)
        : format_(format), args_(args), fs_(CurrentFormatSettings()) {}

    std::string Run() {
        std::string out;
        size_t i = 0;
        while (i < format_.size()) {
            size_t percent = format_.find('%', i);
            if (percent == std::string::npos) {
                out.append(format_, i, std::string::npos);
                break;
            }
            out.append(format_, i, percent - i);
            i = Directive(percent, out);
        }
        return out;
    }

private:
    // -1 in width or precision means that the directive gave none. For precision this differs from
    // 0, which asks for no decimals, while -1 lets the type choose its default.
    struct Spec {
        bool left = false;
        int64_t width = -1;
        int64_t precision = -1;
    };

    [[noreturn]] void Invalid() const {
        throw EConvertError("Format '" + DirectiveText() + "' invalid or incompatible with argument");
    }

    [[noreturn]] void NoArgument() const {
        throw EConvertError("No argument for format '" + DirectiveText() + "'");
    }

    // The directive from its '%' up to and including the type letter.
    std::string DirectiveText() const {
        // Scans on from the cursor, so an error raised in the middle of a directive can still
        // quote the rest of it.
        size_t end = pos_;
        while (end < format_.size() && IsDirectiveChar(format_[end])) ++end;
        if (end < format_.size()) ++end;
        return format_.substr(start_, end - start_);
    }

    char Current() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

    // Width, precision and value draw from the same index, so %*.*f takes three arguments in that
    // order.
    const FormatArg& NextArg() {
        if (argIndex_ >= args_.size()) NoArgument();
        return args_[argIndex_++];
    }

    static bool IsDirectiveChar(char c) { return (c >= '0' && c <= '9') || c == ':' || c == '-' || c == '.' || c == '*'; }

    static bool IsTypeLetter(char c) {
        // Setting bit 0x20 turns an upper-case ASCII letter into lower case, so both cases are
        // accepted. The '\0' that Current returns at the end of the text becomes a blank and is
        // refused.
        switch (c | 0x20) {
            case 'd': case 'u': case 'x': case 'e': case 'f': case 'g': case 'n': case 'm': case 'p': case 's':
                return true;
            default:
                return false;
        }
    }

    // A decimal number or "*"; only a "*" argument can be negative.
    struct Field {
        bool present = false;
        int64_t value = 0;
    };

    Field Number() {
        Field field;
        if (Current() == '*') {
            ++pos_;
            const FormatArg& arg = NextArg();
            if (!arg.IsInteger()) Invalid();
            field.present = true;
            // The clamp keeps the later negation from overflowing for the smallest int64_t.
            // -MaxFormatWidth - 1 turns into one more than the limit, so CheckBound still rejects
            // it as a width.
            field.value = arg.Integer() < -MaxFormatWidth ? -MaxFormatWidth - 1 : arg.Integer();
            return field;
        }
        while (Current() >= '0' && Current() <= '9') {
            // Digits stop adding up once the value is over the limit, so a long row of them cannot
            // overflow and still fails CheckBound.
            if (field.value <= MaxFormatWidth) field.value = field.value * 10 + (Current() - '0');
            field.present = true;
            ++pos_;
        }
        return field;
    }

    void CheckBound(int64_t n) {
        if (n > MaxFormatWidth) Invalid();
    }

    // Reads the parts in a fixed order: index with ':', then '-', width, '.' with precision, and
    // the type letter. Each part moves pos_ forward, and the result is the index after the type
    // letter, where Run resumes copying. A bad part throws, which ends the whole Format call.
    size_t Directive(size_t percent, std::string& out) {
        start_ = percent;
        pos_ = percent + 1;
        if (Current() == '%') {
            out += '%';
            return pos_ + 1;
        }
        Spec spec;
        // This first number is an index or a width, and only the character after it tells which.
        // In %1:8d the 1 goes to argIndex_ and the 8 is read next as the width.
        Field field = Number();
        if (Current() == ':') {
            if (!field.present || field.value < 0) Invalid();
            CheckBound(field.value);
            // The index stays changed for later directives: %1:s followed by %s takes arguments 1
            // and 2, counted from 0. NextArg checks it against the argument count.
            argIndex_ = static_cast<size_t>(field.value);
            ++pos_;
            field = Number();
        }
        if (!field.present && Current() == '-') {
            spec.left = true;
            ++pos_;
            field = Number();
        }
        if (field.value < 0) {  // a negative width from "*" left-justifies
            spec.left = true;
            field.value = -field.value;
        }
        CheckBound(field.value);
        spec.width = field.present ? field.value : -1;
        if (Current() == '.') {
            ++pos_;
            Field precision = Number();
            CheckBound(precision.value);
            // "." alone means 0; a negative one from "*" means none
            spec.precision = precision.value < 0 ? -1 : precision.value;
        }
        if (!IsTypeLetter(Current())) Invalid();
        std::string text = Convert(static_cast<char>(Current() | 0x20), spec);
        Pad(text, spec, out);
        return pos_ + 1;
    }

    // Width is a minimum: longer text is written in full and gets no blanks.
    static void Pad(const std::string& text, const Spec& spec, std::string& out) {
        size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
        size_t fill = width > text.size() ? width - text.size() : 0;
        if (!spec.left) out.append(fill, ' ');
        out += text;
        if (spec.left) out.append(fill, ' ');
    }

    std::string Convert(char type, const Spec& spec) {
        const FormatArg& arg = NextArg();
        switch (type) {
            case 'd': return IntegerText(arg, spec, false);
            case 'u': return IntegerText(arg, spec, true);
            case 'x': return HexText(arg, spec.precision);
            case 'p': return HexText(arg, 8);
            case 'e': return ExponentText(FloatOf(arg), spec.precision < 0 ? 15 : static_cast<int>(spec.precision), fs_);
            case 'f': return FixedText(FloatOf(arg), Decimals(spec, 2), '\0', fs_);
            case 'n': return FixedText(FloatOf(arg), Decimals(spec, 2), fs_.ThousandSeparator, fs_);
            case 'm': return CurrencyText(FloatOf(arg), Decimals(spec, fs_.CurrencyDecimals), fs_);
            case 'g': {
                int precision = spec.precision < 0 ? 15 : (spec.precision == 0 ? 1 : static_cast<int>(spec.precision));
                return FloatToStrGeneral(FloatOf(arg), precision, fs_.DecimalSeparator);
            }
            default: return StringText(arg, spec.precision);
        }
    }

    static int Decimals(const Spec& spec, int fallback) {
        return spec.precision < 0 ? fallback : static_cast<int>(spec.precision);
    }

    double FloatOf(const FormatArg& arg) const {
        // Nothing is converted here: an integer argument for a float directive raises the error.
        if (arg.kind() != FormatArg::Kind::Float) Invalid();
        return arg.Float();
    }

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    std::string IntegerText(const FormatArg& arg, const Spec& spec, bool asUnsigned) const {
        if (!arg.IsInteger()) Invalid();
        int64_t value = arg.Integer();
        if (asUnsigned && value < 0) {
            // The argument's kind decides the wrap: -1 gives 4294967295 for Kind::Integer and
            // 18446744073709551615 for another integer kind.
            uint64_t bits = arg.kind() == FormatArg::Kind::Integer ? static_cast<uint32_t>(value) : static_cast<uint64_t>(value);
            return MinimumDigits(std::to_string(bits), spec.precision);
        }
        // The magnitude is taken in unsigned arithmetic, so the smallest int64_t works. The minus
        // goes on after padding and is not counted: -5 with precision 3 gives -005.
        if (value < 0) return "-" + MinimumDigits(std::to_string(0 - static_cast<uint64_t>(value)), spec.precision);
        return MinimumDigits(std::to_string(value), spec.precision);
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    std::string HexText(const FormatArg& arg, int64_t precision) const {
        if (!arg.IsInteger()) Invalid();
        int64_t value = arg.Integer();
        // Kind::Integer is cut to 32 bits first, so -1 shows FFFFFFFF and not sixteen digits.
        uint64_t bits = arg.kind() == FormatArg::Kind::Integer ? static_cast<uint32_t>(value) : static_cast<uint64_t>(value);
        return MinimumDigits(HexDigits(bits), precision);
    }

    std::string StringText(const FormatArg& arg, int64_t precision) const {
        std::string text;
        if (arg.kind() == FormatArg::Kind::String) text = arg.Text();
        else if (arg.kind() == FormatArg::Kind::Variant) text = arg.VariantValue().AsString();
        else Invalid();
        // For text the precision is a maximum length, counted in bytes.
        if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(static_cast<size_t>(precision));
        return text;
    }

    const std::string& format_;
    std::span<const FormatArg> args_;
    const FormatSettings& fs_;
    size_t argIndex_ = 0;
    size_t start_ = 0;
    size_t pos_ = 0;
};

// ---- FormatFloat ---------------------------------------------------------

// The sections of a picture format, split at ';' outside quotes.
std::vector<std::string> SplitSections(const std::string& format) {
    // Starting with one empty section means the result is never empty, so FormatFloat may read
    // sections[0] unchecked.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            if (sections.size() == 3) break;
            sections.emplace_back();
            continue;
        }
        // Quotes stay in the section, because AnalysePicture and Write look for them again to skip
        // or copy the quoted text.
        sections.back() += c;
    }
    return sections;
}

bool IsExponentAt(const std::string& s, size_t i) {
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// What a section asks for: counts of digit placeholders and the layout flags.
struct Picture {
    int integerPlaces = 0;    // placeholders before the point
    int decimalPlaces = 0;    // placeholders after the point
    int minInteger = 0;       // placeholders from the leftmost 0 to the point
    int minDecimals = 0;      // placeholders up to the rightmost 0 after the point
    bool thousands = false;
    bool scientific = false;
};

// Counts what the section asks for before any digit is made. For #,##0.0# it finds 4 integer
// places, minInteger 1, 2 decimal places, minDecimals 1 and grouping. It has to treat quotes and
// exponents as Write does, or digits would land on the wrong placeholders.
Picture AnalysePicture(const std::string& section) {
    Picture p;
    bool afterPoint = false;
    int firstZero = -1;  // index among the integer placeholders
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\'' || c == '"') {
            size_t close = section.find(c, i + 1);
            if (close == std::string::npos) break;
            i = close;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.decimalPlaces;
                if (c == '0') p.minDecimals = p.decimalPlaces;
            } else {
                if (c == '0' && firstZero < 0) firstZero = p.integerPlaces;
                ++p.integerPlaces;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            if (!afterPoint) p.thousands = true;
        } else if (IsExponentAt(section, i)) {
            p.scientific = true;
            // Zeros after the exponent sign set the width of the exponent and must not be counted
            // as decimals.
            break;
        }
    }
    // In #0## the first zero has index 1 of 4, so 3 digits are forced and 5 shows as 005.
    if (firstZero >= 0) p.minInteger = p.integerPlaces - firstZero;
    return p;
}

// Makes the digits for one section and then writes them. PrepareFixed or PrepareScientific must
// run before Write, which only reads what they left in integer_, fraction_ and exponent_. It holds
// references to the section, the picture and the settings, so they must outlive it.
class PictureWriter {
public:
    PictureWriter(const std::string& section, const Picture& picture, const FormatSettings& fs)
        : section_(section), picture_(picture), fs_(fs) {}

    // Fixed notation of |value| rounded per the picture; false when it rounds to zero.
    bool PrepareFixed(double value) {
        DecimalDigits d = RoundToDecimals(value, picture_.decimalPlaces);
        integer_ = IntegerDigits(d);
        if (static_cast<int>(integer_.size()) < picture_.minInteger)
            integer_.insert(0, static_cast<size_t>(picture_.minInteger) - integer_.size(), '0');
        fraction_ = FractionDigits(d, picture_.decimalPlaces);
        TrimFraction();
        return !IsZero(d);
    }

    int IntegerDigitCount() const { return static_cast<int>(integer_.size()); }

    // Spreads the significant digits over the placeholders and adjusts the exponent to the places
    // before the point. 1234 with 00.0E+0 asks for 3 digits and gets 123 with exponent 4; two go
    // before the point, so exponent_ is 4 - 2 = 2 and the text is 12.3E+2.
    bool PrepareScientific(double value) {
        int significant = picture_.integerPlaces + picture_.decimalPlaces;
        if (significant < 1) significant = 1;
        DecimalDigits d = RoundToSignificant(value, significant);
        bool nonZero = !d.digits.empty();
        if (!nonZero) d.digits.assign(static_cast<size_t>(significant), '0');
        int integerCount = picture_.integerPlaces > 0 ? picture_.integerPlaces : 0;
        exponent_ = nonZero ? d.exponent - integerCount : 0;
        integer_ = d.digits.substr(0, static_cast<size_t>(integerCount));
        fraction_ = d.digits.substr(static_cast<size_t>(integerCount), static_cast<size_t>(picture_.decimalPlaces));
        TrimFraction();
        return nonZero;
    }

    // Walks the section: placeholders take digits, literals are copied.
    void Write(std::string& out) const {
        bool afterPoint = false;
        int integerSeen = 0, fractionSeen = 0;
        // Positive when the number is longer than the picture: 1234 with one placeholder has lead
        // 3, and that placeholder writes three digits before its own. Negative when it is shorter:
        // 5 with ##0 has lead -2, so the first two placeholders write nothing.
        int lead = static_cast<int>(integer_.size()) - picture_.integerPlaces;  // digits before the first placeholder
        for (size_t i = 0; i < section_.size(); ++i) {
            char c = section_[i];
            if (c == '\'' || c == '"') {
                size_t close = section_.find(c, i + 1);
                size_t end = close == std::string::npos ? section_.size() : close;
                out.append(section_, i + 1, end - i - 1);
                i = end;
            } else if (c == '0' || c == '#') {
                if (afterPoint) {
                    if (fractionSeen < static_cast<int>(fraction_.size())) out += fraction_[static_cast<size_t>(fractionSeen)];
                    ++fractionSeen;
                } else {
                    if (integerSeen == 0 && lead > 0)
                        for (int k = 0; k < lead; ++k) WriteIntegerDigit(k, out);
                    // Placeholders after the exponent were not counted and take no digit.
                    int index = integerSeen + lead;
                    if (index >= 0 && index < static_cast<int>(integer_.size())) WriteIntegerDigit(index, out);
                    ++integerSeen;
                }
            } else if (c == '.') {
                // The separator is left out when trimming removed the whole fraction, so 2 with
                // 0.## gives 2 and no trailing point.
                if (!afterPoint && !fraction_.empty()) out += fs_.DecimalSeparator;
                afterPoint = true;
            } else if (c == ',') {
                // grouping is applied to the digits
            } else if (picture_.scientific && IsExponentAt(section_, i)) {
                i = WriteExponent(i, out);
            } else {
                out += c;
            }
        }
    }

private:
    // Drops trailing zeros but keeps the decimals forced by a 0 placeholder: with 0.0## the
    // fraction 500 becomes 5, and 000 becomes 0. minDecimals is never above the fraction's length,
    // so resize only shortens.
    void TrimFraction() {
        size_t keep = fraction_.find_last_not_of('0');
        keep = keep == std::string::npos ? 0 : keep + 1;
        if (keep < static_cast<size_t>(picture_.minDecimals)) keep = static_cast<size_t>(picture_.minDecimals);
        fraction_.resize(keep);
    }

    void WriteIntegerDigit(int index, std::string& out) const {
        out += integer_[static_cast<size_t>(index)];
        // Grouping follows the digits still to be written, not the place of the comma in the
        // section: 12 with 0,000 is padded to 0012 and gives 0,012 when the separator is a comma.
        size_t remaining = integer_.size() - static_cast<size_t>(index) - 1;
        if (picture_.thousands && !picture_.scientific && remaining > 0 && remaining % 3 == 0 &&
            fs_.ThousandSeparator != '\0')
            out += fs_.ThousandSeparator;
    }

    // Writes E, the sign and the exponent digits; returns the index of the last character used.
    size_t WriteExponent(size_t i, std::string& out) const {
        out += section_[i];
        bool alwaysSign = section_[i + 1] == '+';
        if (exponent_ < 0) out += '-';
        else if (alwaysSign) out += '+';
        size_t j = i + 2;
        // Up to four zeros after the sign set the minimum number of exponent digits: E+00 with
        // exponent 3 gives E+03.
        int zeros = 0;
        while (j < section_.size() && section_[j] == '0' && zeros < 4) ++zeros, ++j;
        std::string digits = std::to_string(exponent_ < 0 ? -exponent_ : exponent_);
        if (static_cast<int>(digits.size()) < zeros) out.append(static_cast<size_t>(zeros) - digits.size(), '0');
        out += digits;
        return j - 1;
    }

    const std::string& section_;
    const Picture& picture_;
    const FormatSettings& fs_;
    std::string integer_;
    std::string fraction_;
    int exponent_ = 0;
};

// Formats |value| with one section; false when the value rounds to zero there.
// Sets general when the picture cannot hold the value.
bool WriteSection(const std::string& section, double magnitude, const FormatSettings& fs, std::string& out,
                  bool& general) {
    Picture picture = AnalysePicture(section);
    PictureWriter writer(section, picture, fs);
    bool nonZero;
    if (picture.scientific) {
        nonZero = writer.PrepareScientific(magnitude);
    } else {
        nonZero = writer.PrepareFixed(magnitude);
        // Returns before anything is written, so the caller can drop this section and use the
        // general format for the whole value.
        if (writer.IntegerDigitCount() > kMaxFixedIntegerDigits) {
            general = true;
            return true;
        }
    }
    writer.Write(out);
    return nonZero;
}

// ---- FormatMaskText ------------------------------------------------------

struct MaskFields {
    std::string mask;
    bool saveLiterals = true;
};

MaskFields SplitMask(const std::string& editMask) {
    MaskFields fields;
    size_t i = 0;
    for (; i < editMask.size(); ++i) {
        // An escaped character is copied with its backslash, so \; does not end the mask and
        // ParseMask can still tell that it is a literal.
        if (editMask[i] == '\\' && i + 1 < editMask.size()) {
            fields.mask += editMask[i];
            fields.mask += editMask[++i];
        } else if (editMask[i] == ';') {
            break;
        } else {
            fields.mask += editMask[i];
        }
    }
    // If the loop ran to the end, i equals the size and saveLiterals keeps its default. After the
    // mask only the character right behind the ';' is looked at, and only 0 turns the flag off.
    if (i + 1 < editMask.size()) fields.saveLiterals = editMask[i + 1] != '0';
    return fields;
}

enum class CaseMode : uint8_t { None, Upper, Lower };

struct MaskPosition {
    bool placeholder;
    char literal;   // for literals
    CaseMode mode;  // for placeholders
};

bool IsPlaceholder(char c) {
    switch (c) {
        case 'L': case 'l': case 'A': case 'a': case 'C': case 'c': case '0': case '9': case '#':
            return true;
        default:
            return false;
    }
}

// Turns the mask into one entry per output character. Controls such as !, < and > add no entry: !
// sets rightAligned for the whole mask wherever it stands, and the others change the mode stored
// with the entries that follow. In >L<LL the first letter is made upper case and the rest lower
// case.
std::vector<MaskPosition> ParseMask(const std::string& mask, const FormatSettings& fs, bool& rightAligned) {
    std::vector<MaskPosition> positions;
    CaseMode mode = CaseMode::None;
    rightAligned = false;
    for (size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (c == '!') {
            rightAligned = true;
        } else if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
            mode = CaseMode::None;
            ++i;
        } else if (c == '<') {
            mode = CaseMode::Lower;
        } else if (c == '>') {
            mode = CaseMode::Upper;
        } else if (c == '\\') {
            // The escaped character is a literal even if it is a placeholder letter; a backslash
            // at the end adds nothing.
            if (i + 1 < mask.size()) positions.push_back({false, mask[++i], mode});
        } else if (IsPlaceholder(c)) {
            positions.push_back({true, 0, mode});
        } else if (c == ':') {
            positions.push_back({false, fs.TimeSeparator, mode});
        } else if (c == '/') {
            positions.push_back({false, fs.DateSeparator, mode});
        } else if (c == '_') {
            positions.push_back({false, ' ', mode});
        } else {
            positions.push_back({false, c, mode});
        }
    }
    return positions;
}

char ApplyCase(char c, CaseMode mode) {
    if (mode == CaseMode::Upper) return AnsiUpperChar(c);
    if (mode == CaseMode::Lower) return AnsiLowerChar(c);
    return c;
}

// Fills the placeholders [first, last) with data: surplus dropped, missing ones
// padded with blanks (right-aligned: on the left, keeping the rightmost data).
void FillPlaceholders(const std::vector<MaskPosition>& positions, size_t first, size_t last,
                      std::string_view data, bool rightAligned, std::string& out) {
    // With 3 placeholders and data 12, left alignment gives 12 and a blank, right alignment a
    // blank and 12. Literals inside the range are written where they stand and use up no data.
    size_t count = 0;
    for (size_t i = first; i < last; ++i) count += positions[i].placeholder ? 1 : 0;
    if (data.size() > count) data = rightAligned ? data.substr(data.size() - count) : data.substr(0, count);
    size_t pad = count - data.size();
    size_t next = 0, placeholderIndex = 0;
    for (size_t i = first; i < last; ++i) {
        const MaskPosition& p = positions[i];
        if (!p.placeholder) {
            out += p.literal;
            continue;
        }
        bool filled = rightAligned ? placeholderIndex >= pad : placeholderIndex < data.size();
        out += filled ? ApplyCase(data[next++], p.mode) : ' ';
        ++placeholderIndex;
    }
}

// The value is taken as data alone, so one fill over the whole mask is enough.
std::string MaskWithoutLiterals(const std::vector<MaskPosition>& positions, const std::string& value,
                                bool rightAligned) {
    std::string out;
    FillPlaceholders(positions, 0, positions.size(), value, rightAligned, out);
    return out;
}

// The first literal at or after index `from` that equals c, or npos.
size_t LiteralIndex(const std::vector<MaskPosition>& positions, size_t from, char c) {
    for (size_t k = from; k < positions.size(); ++k)
        if (!positions[k].placeholder && positions[k].literal == c) return k;
    return std::string::npos;
}

// Matches value against the mask run by run. With 000-0000 and 12-3456, the first run takes 12 and
// pads it to three places, the literal is written and its copy in value skipped, and the last run
// takes 3456, giving 12 -3456. The loop ends because i grows on each turn, target being at least
// runEnd.
std::string MaskWithLiterals(const std::vector<MaskPosition>& positions, const std::string& value,
                             bool rightAligned) {
    std::string out;
    size_t v = 0, i = 0;
    while (i < positions.size()) {
        if (!positions[i].placeholder) {
            out += positions[i].literal;
            if (v < value.size() && value[v] == positions[i].literal) ++v;
            ++i;
            continue;
        }
        size_t runEnd = i;
        while (runEnd < positions.size() && positions[runEnd].placeholder) ++runEnd;
        // The stretch of value ends at a character equal to the next literal or a later one.
        size_t stop = value.size(), target = positions.size();
        for (size_t p = v; p < value.size(); ++p) {
            size_t k = LiteralIndex(positions, runEnd, value[p]);
            if (k != std::string::npos) {
                // target may lie beyond further runs: with 00-00.00 and 1.5, the '.' in value is
                // the literal at index 5, so 1 goes to the first run, the middle run stays blank
                // and 5 goes to the last.
                stop = p, target = k;
                break;
            }
        }
        FillPlaceholders(positions, i, runEnd, std::string_view(value).substr(v, stop - v), rightAligned, out);
        // Literals and placeholders skipped over by the stretch stay unfilled.
        FillPlaceholders(positions, runEnd, target, {}, rightAligned, out);
        v = stop;
        i = target;
    }
    return out;
}

}  // namespace

std::string Format(const std::string& format, std::span<const FormatArg> args) {
    return Formatter(format, args).Run();
}

std::string Format(const std::string& format, std::initializer_list<FormatArg> args) {
    return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatFloat(const std::string& format, double value) {
    if (!std::isfinite(value)) return SpecialFloatText(value);
    std::vector<std::string> sections = SplitSections(format);
    if (sections[0].empty()) return FloatToStr(value);
    const FormatSettings& fs = CurrentFormatSettings();
    // Falls back to the first section when the wanted one is absent or empty. It returns a
    // reference, not a copy, because the address is compared below.
    auto sectionOr0 = [&](size_t index) -> const std::string& {
        return index < sections.size() && !sections[index].empty() ? sections[index] : sections[0];
    };
    size_t chosen = value > 0 ? 0 : (value < 0 ? 1 : 2);
    const std::string& section = sectionOr0(chosen);
    // A minus is added only when the first section serves a negative value; a separate negative
    // section has to show the sign itself. With a point as separator, -1.5 gives (1.50) for
    // 0.00;(0.00) and -1.50 for 0.00 alone.
    bool minus = value < 0 && &section == &sections[0];
    std::string body;
    bool general = false;
    bool nonZero = WriteSection(section, std::fabs(value), fs, body, general);
    if (general) return FloatToStr(value);
    // The chosen section is already in body, so it is cleared before the zero section is written:
    // -0.001 with 0.00 alone ends as 0.00.
    if (!nonZero && value != 0) {
        // A value that rounds to zero takes the zero section and never shows a minus.
        body.clear();
        WriteSection(sectionOr0(2), 0.0, fs, body, general);
        minus = false;
    }
    return minus ? "-" + body : body;
}

std::string FormatMaskText(const std::string& editMask, const std::string& value) {
    MaskFields fields = SplitMask(editMask);
    // Without a mask there is nothing to fit, and the value is returned unchanged.
    if (fields.mask.empty()) return value;
    bool rightAligned;
    std::vector<MaskPosition> positions = ParseMask(fields.mask, CurrentFormatSettings(), rightAligned);
    return fields.saveLiterals ? MaskWithLiterals(positions, value, rightAligned)
                               : MaskWithoutLiterals(positions, value, rightAligned);
}

}  // namespace qor
