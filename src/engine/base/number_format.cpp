/*
 * Turns numbers into text under a format string that is either a standard letter with optional
 * precision or a custom digit pattern. Each finite value first becomes a Decimal, through
 * FromFloating or FromUnsigned, and FormatDecimal then sends it to a standard formatter or to
 * Custom. Scaling and rounding work on the decimal digits and never on the binary value, so 1.005
 * with "F2" gives 1.01. Helpers that round take their Decimal by value or by reference and change
 * it, so sign, exponent and digits must be read after rounding.
 */
#include "engine/base/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Engine::Strings {

namespace number_format {

// A finite number as decimal digits: value = 0.d1d2d3... x 10^point. No leading or trailing zeros;
// zero has no digits.
struct Decimal {
    bool negative = false;
    // For example 12.5 is "125" with point 2, and 0.05 is "5" with point -1.
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the Decimal invariant after digits have been built or cut. Dropping a leading zero
// lowers point by one, while dropping a trailing zero leaves the value alone: "0050" with point 4
// becomes "5" with point 2, still 50.
void Trim(Decimal& d)
{
    size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    d.digits.erase(0, first);
    d.point -= static_cast<int>(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

template <typename F>
Decimal FromFloating(F value)
{
    Decimal d;
    // signbit also sees the sign of -0.0, so a Decimal can be negative and zero at once. This is
    // why the formatters test IsZero before they write a minus.
    d.negative = std::signbit(value);
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same F. The
    // template therefore matters: a float 0.1 gives the single digit 1, where widening it to
    // double first would bring in extra digits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.push_back(c);
    // Scientific text has one digit before its point and Decimal has none, hence the + 1: 12.5
    // arrives as "1.25e+01" and gets point 2.
    d.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    Trim(d);
    return d;
}

Decimal FromUnsigned(uint64_t magnitude, bool negative)
{
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // Every digit of an integer stands before the point. Trim then drops trailing zeros but keeps
    // this value, so 1200 becomes "12" with point 4.
    d.point = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

// Keeps `keep` digits from the start, rounding half away from zero.
void KeepDigits(Decimal& d, int keep)
{
    int length = static_cast<int>(d.digits.size());
    if (keep >= length)
        return;
    // A negative count means the first digit lies at least one place beyond the rounding position,
    // so the value is under a tenth of the last kept unit and becomes zero. A count of 0 is
    // different and can still round up: 0.6 to no decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    // Carries through trailing nines. If all kept digits were nines, or none were kept, a new
    // leading 1 is needed and the point moves: "999" with point 1, cut to two digits, becomes
    // "100" with point 2, so 9.99 turns into 10.
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    Trim(d);
}

void RoundToDecimals(Decimal& d, int decimals)
{
    // The digits before the point plus the wanted decimals are kept. For 12.345 to two decimals
    // that is 2 + 2 = 4 digits, and the following 5 rounds the result up to 12.35. For values
    // below 0.1 point is negative, so the count may be too.
    KeepDigits(d, d.point + decimals);
}

std::string IntegerDigits(const Decimal& d)
{
    if (d.point <= 0)
        return "0";
    std::string out = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.point)));
    // Puts back the trailing zeros that Trim removed: "12" with point 4 gives "1200".
    out.append(static_cast<size_t>(d.point) - out.size(), '0');
    return out;
}

// Fraction digits after rounding, not padded.
std::string FractionDigits(const Decimal& d)
{
    if (d.point >= static_cast<int>(d.digits.size()))
        return {};
    if (d.point >= 0)
        return d.digits.substr(static_cast<size_t>(d.point));
    // A negative point stands for zeros between the decimal point and the first digit: "5" with
    // point -1 gives "05", as in 0.05.
    return std::string(static_cast<size_t>(-d.point), '0') + d.digits;
}

std::string Group(const std::string& digits)
{
    std::string out;
    int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        // Counts the digits still to come, so groups line up from the right: "1234567" gets its
        // commas before 2 and before 5.
        if (i > 0 && (count - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[static_cast<size_t>(i)]);
    }
    return out;
}

// Rounding comes first because it can add an integer digit or turn the value into zero. The sign
// is tested afterwards, so -0.001 with two decimals gives "0.00" without a minus.
std::string Fixed(Decimal d, int decimals, bool grouped)
{
    RoundToDecimals(d, decimals);
    std::string integer = IntegerDigits(d);
    std::string out = d.negative && !d.IsZero() ? "-" : "";
    out += grouped ? Group(integer) : integer;
    if (decimals > 0) {
        std::string fraction = FractionDigits(d);
        // Rounding has already limited the fraction to this length, so resize only adds zeros
        // here.
        fraction.resize(static_cast<size_t>(decimals), '0');
        out += '.';
        out += fraction;
    }
    return out;
}

std::string Exponent(int exponent, char letter, int minDigits)
{
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

// Writes one digit, the decimals and the exponent. With padDecimals false the mantissa is as short
// as its digits allow, which General relies on; with it true, zeros fill the requested decimals.
std::string Scientific(Decimal d, int decimals, char letter, int exponentDigits, bool padDecimals)
{
    if (!d.IsZero())
        KeepDigits(d, decimals + 1);
    std::string out = d.negative && !d.IsZero() ? "-" : "";
    // Read after rounding, which may have moved the point: 9.99 with one decimal becomes 1.0 with
    // exponent 1. The - 1 is there because the mantissa has one digit before its point.
    int exponent = d.IsZero() ? 0 : d.point - 1;
    std::string mantissa = d.IsZero() ? "0" : d.digits;
    if (padDecimals)
        mantissa.resize(static_cast<size_t>(decimals) + 1, '0');
    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += '.';
        out += mantissa.substr(1);
    }
    return out + Exponent(exponent, letter, exponentDigits);
}

// Shortest or n-significant-digit text; plain digits unless the exponent is at or past `limit` or below -4.
std::string General(Decimal d, int significant, int limit, char letter)
{
    // Zero or less means keep every digit. Rounding must precede the exponent test, since a carry
    // can push the value up to the limit.
    if (significant > 0)
        KeepDigits(d, significant);
    if (d.IsZero())
        return "0";
    int exponent = d.point - 1;
    // 0.0001 has exponent -4 and stays plain, while 0.00001 becomes "1E-05". Passing the digit
    // count less one makes Scientific keep all the digits left.
    if (exponent >= limit || exponent < -4)
        return Scientific(d, static_cast<int>(d.digits.size()) - 1, letter, 2, false);
    std::string out = d.negative ? "-" : "";
    out += IntegerDigits(d);
    std::string fraction = FractionDigits(d);
    if (!fraction.empty())
        out += "." + fraction;
    return out;
}

// A standard format is one letter and an optional precision; -1 means none was given.
bool ParseStandard(std::string_view format, char& letter, int& precision)
{
    // One letter and at most three digits, so precision cannot exceed 999. Anything longer, or
    // with another character in it, is left to the custom pattern code.
    if (format.empty() || format.size() > 4)
        return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return false;
    precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char digit : format.substr(1)) {
            if (digit < '0' || digit > '9')
                return false;
            precision = precision * 10 + (digit - '0');
        }
    }
    letter = c;
    return true;
}

// Cuts a custom format at its semicolons, skipping those inside quotes or after a backslash. The
// result holds at least one section, possibly empty, so Custom can read the first unchecked. The
// sections are views into format and must not outlive its text.
std::vector<std::string_view> SplitSections(std::string_view format)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// One element of a custom pattern: a digit place or literal text.
struct Token {
    enum Type { Zero, Hash, Point, Literal, Exponent } type;
    // Filled for Literal only. Exponent marks a position, and its text is worked out by
    // ApplyCustom once the value is known.
    std::string text;
};

struct CustomPattern {
    std::vector<Token> integer;  // before the first point
    std::vector<Token> fraction;
    bool hasPoint = false;
    bool grouped = false;
    // Each percent sign multiplies the value by 100 and each scaling comma divides it by 1000.
    // ApplyCustom does both by moving the decimal point.
    int percent = 0;
    int scaleThousands = 0;
    char exponentLetter = 0;  // set when the pattern has "E+0", "e-00", ...
    bool exponentPlus = false;
    int exponentDigits = 0;
};

bool IsDigitPlace(const Token& token)
{
    return token.type == Token::Zero || token.type == Token::Hash;
}

// Reads a section in one pass into a flat token list, then splits the list at the point. Digit
// places are not matched to digits here, because that depends on the value; ApplyCustom does it.
CustomPattern ParseCustom(std::string_view section)
{
    CustomPattern p;
    std::vector<Token> tokens;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '0') {
            tokens.push_back({Token::Zero, {}});
        } else if (c == '#') {
            tokens.push_back({Token::Hash, {}});
        } else if (c == '.') {
            // Only the first point counts; later ones are dropped.
            if (!p.hasPoint)
                tokens.push_back({Token::Point, {}});
            p.hasPoint = true;
        } else if (c == ',') {
            // A comma between digit places groups; commas right before the point (or the end) scale by 1000.
            size_t next = section.find_first_not_of(',', i);
            // In "#,##0" the comma has a place on both sides and turns grouping on. In "0,,.00"
            // the run of two commas ends at the point and adds two divisions by 1000.
            bool digitAfter = next != std::string_view::npos && (section[next] == '0' || section[next] == '#');
            bool digitBefore =
                !tokens.empty() && (tokens.back().type == Token::Zero || tokens.back().type == Token::Hash);
            if (digitBefore && digitAfter && !p.hasPoint) {
                p.grouped = true;
            } else if (digitBefore && !p.hasPoint) {
                size_t run = (next == std::string_view::npos ? section.size() : next) - i;
                p.scaleThousands += static_cast<int>(run);
            }
            if (next == std::string_view::npos)
                break;
            // The loop's own increment then lands on the character after the commas. The branches
            // below step back by one for the same reason where needed.
            i = next - 1;
        } else if ((c == 'E' || c == 'e') && !p.exponentLetter) {
            size_t at = i + 1;
            bool plus = at < section.size() && section[at] == '+';
            if (at < section.size() && (section[at] == '+' || section[at] == '-'))
                ++at;
            size_t zeros = at;
            while (zeros < section.size() && section[zeros] == '0')
                ++zeros;
            // At least one zero must follow for this to be an exponent. Otherwise the letter is
            // plain text, and a sign after it is read on the next turn.
            if (zeros == at) {
                tokens.push_back({Token::Literal, std::string(1, c)});
                continue;
            }
            p.exponentLetter = c;
            p.exponentPlus = plus;
            p.exponentDigits = static_cast<int>(zeros - at);
            tokens.push_back({Token::Exponent, {}});
            i = zeros - 1;
        } else if (c == '%') {
            ++p.percent;
            // An unquoted sign both scales and prints. Inside quotes or after a backslash it is
            // plain text and does not scale.
            tokens.push_back({Token::Literal, "%"});
        } else if (c == '\\') {
            if (i + 1 < section.size())
                tokens.push_back({Token::Literal, std::string(1, section[++i])});
        } else if (c == '\'' || c == '"') {
            size_t end = section.find(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (end == std::string_view::npos)
                end = section.size();
            tokens.push_back({Token::Literal, std::string(section.substr(i + 1, end - i - 1))});
            i = end;
        } else {
            tokens.push_back({Token::Literal, std::string(1, c)});
        }
    }
    bool afterPoint = false;
    for (Token& token : tokens) {
        // The point itself is not stored in either list. ApplyCustom writes it only when a
        // fraction digit follows.
        if (token.type == Token::Point) {
            afterPoint = true;
            continue;
        }
        (afterPoint ? p.fraction : p.integer).push_back(std::move(token));
    }
    return p;
}

// Fills one parsed section with a value, in an order that matters: scale, normalise for an
// exponent, round, then place integer and fraction digits. withSign is false when the section
// itself is meant to show the sign.
std::string ApplyCustom(Decimal d, const CustomPattern& p, bool withSign)
{
    // Zero must keep point 0, or IntegerDigits would pad it out to a row of zeros.
    if (!d.IsZero())
        d.point += 2 * p.percent - 3 * p.scaleThousands;
    int maxDecimals = 0, minDecimals = 0;
    for (size_t i = 0; i < p.fraction.size(); ++i) {
        if (IsDigitPlace(p.fraction[i]))
            ++maxDecimals;
        // The last '0' forces every place before it, so ".0#0" needs three decimals, while ".0#"
        // needs one and allows two.
        if (p.fraction[i].type == Token::Zero)
            minDecimals = maxDecimals;
    }
    std::string exponentText;
    if (p.exponentLetter) {
        // The mantissa keeps as many integer digits as the pattern has places before the point.
        int places = 0;
        for (const Token& token : p.integer)
            places += IsDigitPlace(token) ? 1 : 0;
        places = std::max(places, 1);
        int exponent = 0;
        if (!d.IsZero()) {
            // 12345 under "0.00E+00" has point 5 and one place, so the exponent is 4 and the
            // mantissa 1.23. Under "00.0E+0" it is 12.3 with exponent 3.
            exponent = d.point - places;
            d.point = places;
            RoundToDecimals(d, maxDecimals);
            // Rounding may carry into a new integer digit. Under "0.0E+0" 9.999 becomes 10, so the
            // extra place goes into the exponent and the result is 1.0E+1.
            if (d.point > places) {
                exponent += d.point - places;
                d.point = places;
            }
        }
        std::string digits = std::to_string(std::abs(exponent));
        if (static_cast<int>(digits.size()) < p.exponentDigits)
            digits.insert(0, static_cast<size_t>(p.exponentDigits) - digits.size(), '0');
        exponentText = std::string(1, p.exponentLetter) + (exponent < 0 ? "-" : (p.exponentPlus ? "+" : "")) + digits;
    }
    // Changes nothing after the exponent branch, which has already rounded to the same number of
    // decimals.
    RoundToDecimals(d, maxDecimals);

    // Empty rather than "0" below 1, so that "#.##" shows 0.5 as ".5". A '0' place brings the zero
    // back through the padding below.
    std::string digits = d.point > 0 ? IntegerDigits(d) : "";
    // Zero places to the right of the leftmost '0' force digits; count the forced width from the right.
    int forced = 0;
    {
        int places = 0;
        for (auto it = p.integer.rbegin(); it != p.integer.rend(); ++it) {
            if (!IsDigitPlace(*it))
                continue;
            ++places;
            // The last assignment comes from the leftmost '0', so "#0##" forces three digits and
            // shows 5 as "005".
            if (it->type == Token::Zero)
                forced = places;
        }
    }
    if (static_cast<int>(digits.size()) < forced)
        digits.insert(0, static_cast<size_t>(forced) - digits.size(), '0');

    // Integer part: fill digit places from the right; spare digits go before the leftmost place.
    std::string integerText;
    // Grouped digits go in as one block at the first digit place and the other places add nothing,
    // so literals between places end up after the whole number.
    if (p.grouped) {
        std::string body = Group(digits);
        bool placed = false;
        for (const Token& token : p.integer) {
            if (token.type == Token::Exponent) {
                integerText += exponentText;
            } else if (token.type == Token::Literal) {
                integerText += token.text;
            } else if (!placed) {
                integerText += body;
                placed = true;
            }
        }
    } else {
        std::vector<std::string> pieces;
        int next = static_cast<int>(digits.size()) - 1;
        int leftmostPlace = -1;
        for (int i = 0; i < static_cast<int>(p.integer.size()); ++i)
            if (IsDigitPlace(p.integer[static_cast<size_t>(i)])) {
                leftmostPlace = i;
                break;
            }
        // Walks from the right and takes one digit per place until the leftmost, which takes all
        // that remain: 1234 under "0-0" becomes "123-4". Places with no digit left stay empty. The
        // pieces are collected backwards and joined in reverse.
        for (int i = static_cast<int>(p.integer.size()) - 1; i >= 0; --i) {
            const Token& token = p.integer[static_cast<size_t>(i)];
            std::string piece;
            if (token.type == Token::Exponent) {
                piece = exponentText;
            } else if (token.type == Token::Literal) {
                piece = token.text;
            } else if (i == leftmostPlace) {
                piece = next >= 0 ? digits.substr(0, static_cast<size_t>(next) + 1) : "";
                next = -1;
            } else if (next >= 0) {
                piece = std::string(1, digits[static_cast<size_t>(next--)]);
            }
            pieces.push_back(std::move(piece));
        }
        // Without a digit place before the point the integer digits still have to appear: 12.5
        // under ".00" gives "12.50".
        if (leftmostPlace < 0 && next >= 0)
            integerText = digits.substr(0, static_cast<size_t>(next) + 1);
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            integerText += *it;
    }

    std::string fraction = FractionDigits(d);
    if (static_cast<int>(fraction.size()) < minDecimals)
        fraction.resize(static_cast<size_t>(minDecimals), '0');
    std::string fractionText;
    size_t used = 0;
    for (const Token& token : p.fraction) {
        if (token.type == Token::Exponent)
            fractionText += exponentText;
        else if (token.type == Token::Literal)
            fractionText += token.text;
        else if (used < fraction.size())
            fractionText += fraction[used++];
    }
    std::string out = withSign && d.negative && !d.IsZero() ? "-" : "";
    out += integerText;
    // No digit was placed after the point, so none is written: 3 under "0.##" is "3".
    if (used > 0)
        out += '.';
    return out + fractionText;
}

std::string Custom(const Decimal& value, std::string_view format)
{
    std::vector<std::string_view> sections = SplitSections(format);
    std::string_view chosen = sections[0];
    bool withSign = true;
    if (value.negative && sections.size() >= 2 && !sections[1].empty()) {
        chosen = sections[1];
        // The negative section carries its own marks, so -5 under "0;(0)" gives "(5)". If that
        // section is empty, the first one is used with a minus.
        withSign = false;
    }
    if (sections.size() >= 3 && !sections[2].empty()) {
        // The zero section applies when the value rounds to zero in the section it would otherwise use.
        Decimal rounded = value;
        CustomPattern probe = ParseCustom(chosen);
        int decimals = 0;
        for (const Token& token : probe.fraction)
            if (IsDigitPlace(token))
                ++decimals;
        if (!rounded.IsZero())
            rounded.point += 2 * probe.percent - 3 * probe.scaleThousands;
        // A pattern with an exponent shifts any nonzero value into its digit places, so it cannot
        // round to zero and is tested as it is. Without one, 0.04 under "0.0;;zero" rounds to zero
        // and selects the third section.
        if (!probe.exponentLetter)
            RoundToDecimals(rounded, decimals);
        if (rounded.IsZero())
            return ApplyCustom(value, ParseCustom(sections[2]), false);
    }
    return ApplyCustom(value, ParseCustom(chosen), withSign);
}

std::string Hex(uint64_t bits, int precision, bool upper)
{
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs at least once so that zero yields "0".
    do {
        out.insert(out.begin(), alphabet[bits & 15u]);
        bits >>= 4;
    } while (bits);
    if (static_cast<int>(out.size()) < precision)
        out.insert(0, static_cast<size_t>(precision) - out.size(), '0');
    return out;
}

// Formats a finite decimal; `integerBits` > 0 when the value is an integer of that width, `limit` is
// the exponent from which the shortest text switches to exponent form.
std::string FormatDecimal(const Decimal& d, std::string_view format, int integerBits, uint64_t rawBits, int limit)
{
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision))
        return format.empty() ? General(d, 0, limit, 'E') : Custom(d, format);
    bool upper = letter >= 'A' && letter <= 'Z';
    // A floating value counts as integral when no digit lies past its point, so 'D' accepts 3.0
    // but gives 2.5 its plain text.
    bool integral = integerBits > 0 || (d.point >= static_cast<int>(d.digits.size()));
    switch (letter) {
        case 'D':
        case 'd':
            if (!integral)
                return General(d, 0, limit, 'E');
            {
                std::string digits = IntegerDigits(d);
                if (static_cast<int>(digits.size()) < precision)
                    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
                return (d.negative && !d.IsZero() ? "-" : "") + digits;
            }
        case 'X':
        case 'x':
            // Only integer callers supply raw bits, so a floating value falls back to plain text.
            if (integerBits <= 0)
                return General(d, 0, limit, 'E');
            return Hex(rawBits, precision, upper);
        case 'N':
        case 'n':
            return Fixed(d, precision < 0 ? 2 : precision, true);
        case 'F':
        case 'f':
            return Fixed(d, precision < 0 ? 2 : precision, false);
        case 'E':
        case 'e':
            return Scientific(d, precision < 0 ? 6 : precision, upper ? 'E' : 'e', 3, true);
        case 'P':
        case 'p': {
            Decimal scaled = d;
            // Multiplies by 100 without arithmetic error: 0.256 has point 0, becomes 25.6 and
            // prints as "25.60 %". Zero is left alone to keep its point at 0.
            if (!scaled.IsZero())
                scaled.point += 2;
            return Fixed(scaled, precision < 0 ? 2 : precision, true) + " %";
        }
        case 'G':
        case 'g': {
            int significant = precision > 0 ? precision : 0;
            // A given precision is also the switch to exponent form: 1234 with "G2" rounds to
            // 1200, whose exponent 3 reaches the limit 2, giving "1.2E+03". "G0" acts like "G".
            return General(d, significant, significant > 0 ? significant : limit, upper ? 'E' : 'e');
        }
        case 'R':
        case 'r':
            return General(d, 0, limit, 'E');
        default:
            return General(d, 0, limit, 'E');  // not a format we know: the plain text rather than garbage
    }
}

template <typename F>
std::string FormatFloating(F value, std::string_view format, int limit)
{
    // These values have no digits or exponent for FromFloating to read, so they leave here and
    // ignore the format.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    return FormatDecimal(FromFloating(value), format, 0, 0, limit);
}

}  // namespace number_format

std::string FormatNumber(double value, std::string_view format)
{
    // Plain digits hold up to exponent 14, and 1e15 becomes "1E+15". The float overload switches
    // at exponent 7.
    return number_format::FormatFloating(value, format, 15);
}

std::string FormatNumber(float value, std::string_view format)
{
    return number_format::FormatFloating(value, format, 7);
}

std::string FormatInteger(int64_t value, int bits, std::string_view format)
{
    // Negating as unsigned is defined even for the smallest int64_t, whose magnitude does not fit
    // the signed type.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t raw = static_cast<uint64_t>(value);
    // Cuts the sign extension down to the type's width, so -1 with 8 bits prints as "FF" under
    // "X". The test also avoids a shift by 64, which is undefined.
    if (bits < 64)
        raw &= (uint64_t{1} << bits) - 1;
    // A 64-bit integer has at most 20 digits, so a limit of 1000 keeps its plain text out of
    // exponent form.
    return number_format::FormatDecimal(number_format::FromUnsigned(magnitude, value < 0), format, bits, raw, 1000);
}

std::string FormatNumber(int64_t value, std::string_view format)
{
    return FormatInteger(value, 64, format);
}

std::string FormatNumber(uint64_t value, std::string_view format)
{
    return number_format::FormatDecimal(number_format::FromUnsigned(value, false), format, 64, value, 1000);
}

std::string ToText(double value)
{
    return FormatNumber(value, "R");
}

std::string ToText(float value)
{
    return FormatNumber(value, "R");
}

std::string ToText(bool value)
{
    return value ? "True" : "False";
}

}  // namespace Engine::Strings
