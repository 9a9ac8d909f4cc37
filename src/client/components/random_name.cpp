/*
 * Builds a random place-like name by joining syllables, each choice driven by draws from a number
 * source. Random without arguments feeds the shared generator to the overload that does the work,
 * and the button handler puts the result into the input field. The number of draws depends on the
 * branches taken and on empty tables, so adding or reordering a draw changes the name a given
 * sequence produces.
 */
#include "client/components/random_name.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"

#include <algorithm>
#include <chrono>
#include <string_view>

DESCRIBE(Korvane::RandomName, Engine::Component, FIELDS(InputName, First, Doubles, Postdoubles, Mid, Last),
         METHODS(OnClickRandomName));

namespace Korvane {

namespace random_name {

Engine::SeededRandom& SharedRandom()
{
    // Seeded once, on first use; the mask keeps the low 31 bits, so the seed is never negative.
    static Engine::SeededRandom random(
        static_cast<std::int32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    return random;
}

const std::string& Pick(const std::vector<std::string>& table, const std::function<double()>& unit)
{
    static const std::string none;
    // An empty table returns before drawing, so it uses up no number. The static string keeps the
    // returned reference valid.
    if (table.empty())
        return none;
    // A draw of 0.5 on 14 entries gives index 7. The clamps keep a draw below 0 or of 1 and above
    // inside the table.
    const auto index = static_cast<std::size_t>(std::max(0.0, unit() * static_cast<double>(table.size())));
    return table[std::min(index, table.size() - 1)];
}

bool EndsWith(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace random_name

// These are only starting values, since the tables are public, described fields. Picks are
// uniform, so listing a syllable twice would double its chance.
RandomName::RandomName()
    : First{"Ald",   "Alf",   "Ash",   "Barn",  "Blan",  "Brack", "Brad",    "Brain",  "Brom", "Bur",   "Cas",
            "Chelm", "Clere", "Cook",  "Dart",  "Dur",   "Edg",   "Eg",      "El",     "Elm",  "En",    "Farn",
            "Flit",  "Hart",  "Horn",  "Hors",  "Hurst", "Kings", "Leather", "Maiden", "Marl", "Mel",   "Nort",
            "Pem",   "Pen",   "Prest", "Rock",  "Shaft", "Shriv", "Sod",     "South",  "Staf", "Stain", "Stap",
            "Sud",   "Sun",   "Walt",  "Watch", "Wen",   "Wet",   "Whit",    "Win",    "Wy",   "Wych"},
      Doubles{"Abb",   "Bass", "Booth", "Both", "Burr", "Camb", "Camm", "Cann", "Chedd", "Chill",
              "Chipp", "Cir",  "Dribb", "Egg",  "Ell",  "Emm",  "End",  "Fald", "Full",  "Hamm",
              "Hamp",  "Hann", "Kett",  "Mill", "Pend", "Redd", "Ribb", "Roth", "Sir",   "Skell",
              "Sodd",  "Sudd", "Sund",  "Tipp", "Todd", "Warr", "Wolv", "Worr"},
      Postdoubles{"en", "er", "ing"},
      Mid{" on ", "bas", "ber", "comp", "den", "en", "mans", "mer", "re", "rens", "ring", "sey", "stan", "-under-"},
      Last{"avon",   "bage",   "beck",    "borne",   "borough", "bourne", "bridge", "brook", "brough", "bury",   "by",
           "castle", "cester", "chester", "combe",   "den",     "ditch",  "don",    "down",  "ey",     "field",  "ford",
           "grove",  "hall",   "ham",     "hampton", "head",    "lake",   "ley",    "ling",  "low",    "mere",   "moor",
           "nell",   "ney",    "over",    "port",    "shot",    "side",   "smith",  "sted",  "stoke",  "thorne", "ton",
           "tree",   "wang",   "well",    "wich",    "wick",    "wold",   "wood",   "worth"}
{}

std::string RandomName::Random() const
{
    return Random([] { return random_name::SharedRandom().NextDouble(); });
}

// For example, the draws 0.5, 0, 0.7, 0, 0.1, 0.2, 0 give "Abb", then "en", no middle piece and
// "avon": "Abbenavon".
std::string RandomName::Random(const std::function<double()>& unit) const
{
    using random_name::EndsWith;
    using random_name::Pick;
    std::string s;
    bool extended = false;
    if (unit() > 0.4) {
        s = Pick(Doubles, unit);
        if (unit() > 0.6) {
            s += Pick(Postdoubles, unit);
            extended = true;
        } else if (!s.empty()) {
            // Without an ending the last letter is dropped, which undoes the doubling: "Hamm"
            // becomes "Ham". An emptied table can leave the stem empty, hence the check above.
            s.pop_back();
        }
    } else {
        s = Pick(First, unit);
    }

    // The draw comes before the test of extended, so it is used up either way. An extended stem
    // always goes on to the second draw below and may still get a middle piece.
    if (unit() > 0.5 && !extended) {
        // "Burr" shortened to "Bur" becomes "Burble" or "Burgle" here, and "Barn" becomes
        // "Barndle". A stem with another last letter stays as it is.
        if (EndsWith(s, "r") || EndsWith(s, "b"))
            s += unit() > 0.4 ? "ble" : "gle";
        else if (EndsWith(s, "n") || EndsWith(s, "d"))
            s += "dle";
        else if (EndsWith(s, "s"))
            s += "tle";
        if (unit() > 0.7 && EndsWith(s, "le"))
            s += "s";
    } else if (unit() > 0.5) {
        // "Hann" shortened to "Han" becomes "Hans" or "Hand"; the extra draw happens only for a
        // stem ending in n.
        if (EndsWith(s, "n"))
            s += unit() > 0.5 ? "s" : "d";
        else if (EndsWith(s, "m"))
            s += "s";
        if (unit() > 0.7)
            s += Pick(Mid, unit);
    }
    return s + Pick(Last, unit);
}

void RandomName::OnClickRandomName()
{
    if (InputName)
        InputName->SetText(Random());
}

}  // namespace Korvane
