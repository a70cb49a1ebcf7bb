/*
 * Turns the text form of a number range into a list of parts, and uses that list to write numbers,
 * to recognise them and to bring them into one letter case. The form is parsed once per object,
 * and a form that does not parse leaves an empty list, which formats to nothing and matches
 * nothing. Range objects and validators hold their own copy of the range's values, so they keep
 * the counter and limits as read at their making. A range handed out by the services therefore
 * asks its server again for each new range object. Callers that know only an order kind or a
 * user's choice first look up the range by its key.
 */
#include "ycs/YNummernkreis.h"

#include "ycs/YNummernkreisServer.h"

namespace {

// Declared ahead because the slot's initialiser takes this function's address while the function's
// body needs the slot.
void ReleaseDokumentArtData(bool byManager);
constinit Y_SingletonSlot<Y_AtNummernkreisDokumentArtData> s_dokumentArtData(&ReleaseDokumentArtData, "YCS32U");
void ReleaseDokumentArtData(bool byManager) { s_dokumentArtData.Release(byManager); }

// Eighteen nines still fit a signed 64-bit integer, nineteen do not. Both PowerOfTen and the
// summing of digits in MatchFrom rely on this limit instead of checking for overflow.
constexpr int MaxCounterDigits = 18;

// Multiplies step by step with no overflow check, so digits must not exceed MaxCounterDigits. Zero
// digits give 1.
long long PowerOfTen(int digits)
{
    long long r = 1;
    for (int i = 0; i < digits; ++i) r *= 10;
    return r;
}

// One character becomes exactly one character. InFormCase depends on this, because it uses
// positions found in the folded text to change the unfolded one.
char32_t Fold(char32_t c) { return Y_LStringW::FoldCase(c); }

std::u32string Folded(std::u32string s)
{
    for (char32_t& c : s) c = Fold(c);
    return s;
}

// Accepts the ASCII digits only, since MatchFrom computes a digit's value as its distance from
// '0'.
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

void ReportKey(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail = {})
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

}  // namespace

// ---- document kinds

Y_AtNummernkreisDokumentArtData::Y_AtNummernkreisDokumentArtData()
{
    // The values are added between the begin and finish calls; a new document kind belongs inside
    // this bracket too.
    BeginInitEnumData();
    AddValue(Y_AtNummernkreisDokumentArt::KeyFertigungsAuftrag);
    AddValue(Y_AtNummernkreisDokumentArt::KeyFertigungsAufteilung);
    AddValue(Y_AtNummernkreisDokumentArt::KeyBaFertigungsAufteilung);
    FinishInitEnumData();
}

// Every object of the enum shares the one value table held by the slot.
Y_EnumData* Y_AtNummernkreisDokumentArt::GetEnumData() const { return s_dokumentArtData.Get(); }

// ---- format

bool Y_NKreisFormat::Parse(const Y_LStringW& text, Y_LStringW* detail)
{
    // The old form is dropped before anything is checked, and the new parts are collected in a
    // local list that is taken over only at the end. A failure at any point thus leaves the format
    // empty, not half filled or still holding the former form.
    m_text.Empty();
    m_parts.clear();
    std::vector<Part> parts;
    auto fail = [&](const char* why) {
        if (detail) *detail = why;
        return false;
    };
    // Joins neighbouring characters into one text part and extends the written and the folded text
    // together, so both have the same length. A new Part is a text part by default.
    auto addText = [&](char32_t c) {
        if (parts.empty() || parts.back().kind != Part::Text) parts.push_back(Part{});
        parts.back().raw += c;
        parts.back().text += Fold(c);
    };
    const std::u32string s = Y_LStringW::Decode(text.str());
    bool counter = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        // Outside a field a closing brace counts only when doubled. The form "{{N}}" is therefore
        // the plain text "{N}" and has no counter.
        if (c == U'}') {
            if (i + 1 < s.size() && s[i + 1] == U'}') {
                addText(c);
                ++i;
                continue;
            }
            return fail("a closing brace without an opening one (write }} for a brace)");
        }
        if (c != U'{') {
            addText(c);
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == U'{') {
            addText(c);
            ++i;
            continue;
        }
        // A field ends at the next closing brace, so it cannot contain one itself. Setting i to
        // that brace lets the loop go on behind it.
        const std::size_t close = s.find(U'}', i + 1);
        if (close == std::u32string::npos) return fail("a field without its closing brace");
        const std::u32string field = s.substr(i + 1, close - i - 1);
        i = close;
        Part p;
        // The field letter is folded, so {n} and {N} mean the same. An empty field "{}" gets 0
        // here and falls through to the unknown-field failure.
        const char32_t name = field.empty() ? 0 : Fold(field[0]);
        if (name == U'v' && field.size() == 1) p.kind = Part::Vorgang;
        else if (name == U'b' && field.size() == 1) p.kind = Part::Beleg;
        else if (name == U'n' && (field.size() == 1 || field[1] == U':')) {
            // Match can return one counter only, so a second counter field would leave its value
            // undecided.
            if (counter) return fail("a second counter field");
            counter = true;
            p.kind = Part::Counter;
            if (field.size() > 1) {
                // Skips the letter and the colon. "{N:}" leaves nothing and fails, "{N:06}" gives
                // width 6, and "{N:0}" and "{N:19}" pass the digit check but fail the range check
                // below. The limit of two characters keeps the conversion to int small.
                const std::u32string digits = field.substr(2);
                if (digits.empty() || digits.size() > 2) return fail("the counter width must lie between 1 and 18");
                for (char32_t d : digits)
                    if (!IsDigit(d)) return fail("the counter width must lie between 1 and 18");
                p.width = Y_LStringW(Y_LStringW::Encode(digits)).ToInt();
                if (p.width < 1 || p.width > MaxCounterDigits) return fail("the counter width must lie between 1 and 18");
            }
        } else {
            return fail("an unknown field (known are {N}, {N:width}, {V} and {B})");
        }
        parts.push_back(p);
    }
    if (parts.empty()) return fail("the form is empty");
    m_parts = std::move(parts);
    m_text = text;
    return true;
}

bool Y_NKreisFormat::Uses(Part::Kind kind) const
{
    for (const Part& p : m_parts)
        if (p.kind == kind) return true;
    return false;
}

bool Y_NKreisFormat::HasCounter() const { return Uses(Part::Counter); }

// The result 0 stands both for a counter without padding and for no counter at all; HasCounter
// tells the two apart.
int Y_NKreisFormat::GetCounterWidth() const
{
    for (const Part& p : m_parts)
        if (p.kind == Part::Counter) return p.width;
    return 0;
}

// Width 6 gives 1000000 - 1 = 999999. Without a width the limit is eighteen nines, the longest
// counter MatchFrom reads back.
long long Y_NKreisFormat::GetHighestCounter() const
{
    const int width = GetCounterWidth();
    return PowerOfTen(width > 0 ? width : MaxCounterDigits) - 1;
}

Y_LStringW Y_NKreisFormat::Format(long long counter, const Y_LStringW& vorgangNr, const Y_LStringW& belegNr) const
{
    // A counter too large for its width is refused here instead of being written longer, which
    // would break the fixed length. For a form without counter the value does not appear in the
    // number, but a negative one still gives an empty result.
    if (m_parts.empty() || counter < 0 || (HasCounter() && counter > GetHighestCounter())) return {};
    std::string out;
    for (const Part& p : m_parts) {
        switch (p.kind) {
        case Part::Text: out += Y_LStringW::Encode(p.raw); break;
        case Part::Vorgang: out += vorgangNr.str(); break;
        case Part::Beleg: out += belegNr.str(); break;
        case Part::Counter: {
            std::string digits = std::to_string(counter);
            // With width 6 the counter 42 has two digits and gets four zeros in front: "000042".
            // Width 0 adds none.
            if (static_cast<int>(digits.size()) < p.width) digits.insert(0, static_cast<std::size_t>(p.width) - digits.size(), '0');
            out += digits;
            break;
        }
        }
    }
    return Y_LStringW(std::move(out));
}

// Works on a folded copy, and the length limit counts characters, not bytes. The caller's counter
// is written only after a full match, so a refused number leaves it untouched.
bool Y_NKreisFormat::Match(const Y_LStringW& number, long long* counter) const
{
    if (m_parts.empty()) return false;
    const std::u32string s = Folded(Y_LStringW::Decode(number.str()));
    if (s.empty() || s.size() > static_cast<std::size_t>(MaxNumberLength)) return false;
    long long found = -1;
    if (!MatchFrom(0, s, 0, &found)) return false;
    if (counter) *counter = found;
    return true;
}

// With the form "FA{N:6}" the number "fa000123" becomes "FA000123". What stands in the {V} and {B}
// fields keeps the case it was given in.
Y_LStringW Y_NKreisFormat::InFormCase(const Y_LStringW& number) const
{
    if (m_parts.empty()) return number;
    std::u32string s = Y_LStringW::Decode(number.str());
    const std::u32string folded = Folded(s);
    if (folded.empty() || folded.size() > static_cast<std::size_t>(MaxNumberLength)) return number;
    long long counter = -1;
    std::vector<std::pair<std::size_t, std::size_t>> texts;
    if (!MatchFrom(0, folded, 0, &counter, &texts)) return number;
    // Folding keeps the length: each text part stands where it matched.
    for (const auto& [part, pos] : texts) s.replace(pos, m_parts[part].raw.size(), m_parts[part].raw);
    return Y_LStringW(Y_LStringW::Encode(s));
}

// Backtracking over the parts; the free fields ({V}, {B}) take at least one character. Numbers
// are short (MaxNumberLength), so the search stays small.
bool Y_NKreisFormat::MatchFrom(std::size_t part, const std::u32string& s, std::size_t pos, long long* counter,
                               std::vector<std::pair<std::size_t, std::size_t>>* texts) const
{
    // The match counts only when the number is used up together with the parts; left-over
    // characters send the search back to try another split.
    if (part == m_parts.size()) return pos == s.size();
    const Part& p = m_parts[part];
    switch (p.kind) {
    case Part::Text:
        // If fewer characters remain than the text has, the comparison is unequal and the branch
        // ends. The position cannot pass the end of the number, because each part advances only
        // over characters it has found.
        if (s.compare(pos, p.text.size(), p.text) != 0) return false;
        if (!MatchFrom(part + 1, s, pos + p.text.size(), counter, texts)) return false;
        // Recorded only after all later parts have matched, so abandoned attempts leave no
        // entries. The list consequently runs from the last text part to the first.
        if (texts) texts->push_back({part, pos});
        return true;
    case Part::Counter: {
        std::size_t end = pos;
        while (end < s.size() && IsDigit(s[end]) && end - pos < static_cast<std::size_t>(MaxCounterDigits)) ++end;
        const std::size_t shortest = p.width > 0 ? static_cast<std::size_t>(p.width) : 1;
        // A counter with a width takes exactly that many digits. Without one, the longest run is
        // tried first and then shortened: for the form "{N}0" and the number "100", three digits
        // leave nothing for the text "0", while two digits fit and give the counter 10.
        const std::size_t longest = p.width > 0 ? static_cast<std::size_t>(p.width) : end - pos;
        for (std::size_t len = longest; len >= shortest && len > 0; --len) {
            if (pos + len > end) continue;
            if (!MatchFrom(part + 1, s, pos + len, counter, texts)) continue;
            long long v = 0;
            for (std::size_t i = pos; i < pos + len; ++i) v = v * 10 + static_cast<long long>(s[i] - U'0');
            *counter = v;
            return true;
        }
        return false;
    }
    case Part::Vorgang:
    case Part::Beleg:
        // Tries the shortest piece first and keeps the first split that lets the rest match. For
        // "{V}-{N}" and "12-7-3", taking "12" leaves "-3" over behind the counter 7, so the search
        // goes on to "12-7" and the counter 3.
        for (std::size_t end = pos + 1; end <= s.size(); ++end)
            if (MatchFrom(part + 1, s, end, counter, texts)) return true;
        return false;
    }
    return false;
}

// ---- range object, validator, generator

Y_Nummernkreis::Y_Nummernkreis(const Y_NummernkreisDaten& daten) : m_daten(daten) { m_format.Parse(daten.format); }

// The validator copies the values and parses the form itself, so it may outlive this range object.
std::unique_ptr<Y_NKreisValidator> Y_Nummernkreis::CreateNKreisValidator(bool checkRange) const
{
    return std::make_unique<Y_NKreisValidator>(m_daten, checkRange);
}

Y_NKreisValidator::Y_NKreisValidator(const Y_NummernkreisDaten& daten, bool checkRange)
    : m_daten(daten), m_checkRange(checkRange)
{
    // The result is not looked at: with a form that does not parse, Match fails and Check refuses
    // whatever is not the check number.
    m_format.Parse(daten.format);
}

int Y_NKreisValidator::Check(const Y_LStringW& value, Y_LStringW& detail) const
{
    if (value.IsEmpty()) {
        detail = "the number is empty";
        return Invalid;
    }
    // Comes before the form and range checks, so the check number passes even if it meets neither.
    if (!m_checkNumber.IsEmpty() && value == m_checkNumber) return Valid;
    long long counter = -1;
    if (!m_format.Match(value, &counter)) {
        detail = "the number does not have the form " + m_format.GetText() + " of the number range " + m_daten.key;
        return Invalid;
    }
    // The form alone does not guarantee the limits: with a lowest counter of 1, "FA000000" matches
    // "FA{N:6}" but its counter 0 is refused here. Forms without counter have nothing to compare.
    if (m_checkRange && m_format.HasCounter() && (counter < m_daten.minZaehler || counter > m_daten.maxZaehler)) {
        detail = "the counter " + Y_LStringW::FromInt(counter) + " lies outside " + Y_LStringW::FromInt(m_daten.minZaehler) +
                 " to " + Y_LStringW::FromInt(m_daten.maxZaehler) + " of the number range " + m_daten.key;
        return Invalid;
    }
    return Valid;
}

// Check only fills the detail; the caller passes it on to this method when the refusal is to be
// shown.
void Y_NKreisValidator::Report(const Y_LStringW& value, const Y_LStringW& detail) const
{
    ReportKey("YCS_ERR_NKREIS_NUMMER_UNGUELTIG", {value, m_daten.key, m_format.GetText()}, detail);
}

// fest is set to true but not reset, so the caller must clear it beforehand. A missing process or
// document number is reported, while a value outside the range just gives an empty result.
Y_LStringW Y_NKreisGenerator::GenerateNKNummer(const Y_Nummernkreis& nk, bool& fest) const
{
    const Y_NKreisFormat& format = nk.GetFormat();
    const Y_NummernkreisDaten& d = nk.GetDaten();
    if (format.IsEmpty()) return {};
    if ((format.UsesVorgangNr() && m_vorgangNr.IsEmpty()) || (format.UsesBelegNr() && m_belegNr.IsEmpty())) {
        ReportKey("YCS_ERR_NKREIS_FELD_LEER", {d.key, format.GetText()});
        return {};
    }
    // Must stand before the range check: the current value plays no part in a form without counter
    // and may lie outside the limits.
    if (!format.HasCounter()) {
        fest = true;
        return format.Format(0, m_vorgangNr, m_belegNr);
    }
    if (m_wert < d.minZaehler || m_wert > d.maxZaehler) return {};
    return format.Format(m_wert, m_vorgangNr, m_belegNr);
}

// ---- standard ranges

Y_StdNummernkreis::Y_StdNummernkreis(Y_UC_Nummernkreise* server, const Y_NummernkreisDaten& daten)
    : m_server(server), m_daten(daten)
{
    // Parsed only to learn whether the range counts up; a form that does not parse counts as not
    // counting up.
    Y_NKreisFormat format;
    m_hochzaehlen = format.Parse(daten.format) && format.HasCounter();
}

// Reads the row again by id, because m_daten still holds the values from construction and its
// counter may have moved on. Null also when there is no server.
std::unique_ptr<Y_Nummernkreis> Y_StdNummernkreis::CreateNKObject() const
{
    Y_NummernkreisDaten now;
    if (!m_server || !m_server->GetNummernkreisDaten(m_daten.id, now)) return nullptr;
    return std::make_unique<Y_Nummernkreis>(now);
}

Y_LStringW Y_StdNummernkreis::GetStdKeyFertigungsAuftrag(const Y_LStringW& fauftragArt)
{
    if (fauftragArt == "FAUFTRAGART_00_AV") return KeyFAuftragAV;
    if (fauftragArt == "FAUFTRAGART_10_GLAS") return KeyFAuftragGlas;
    if (fauftragArt == "FAUFTRAGART_90_SONSTIGE") return KeyFAuftragSonstige;
    return {};
}

// Y_ID(0) covers both an order kind without a standard range and a standard range the services do
// not find.
Y_ID Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag(const Y_LStringW& fauftragArt)
{
    const Y_LStringW key = GetStdKeyFertigungsAuftrag(fauftragArt);
    if (key.IsEmpty()) return Y_ID(0);
    const INummernkreis* nk = YGetNummernkreisServer()->GetNummernkreisByKey(key);
    return nk ? nk->GetId() : Y_ID(0);
}

std::vector<Y_NummernkreisDaten> Y_StdNummernkreis::GetStandardNummernkreise()
{
    // Each kind has its own letters, so the numbers of two kinds never meet.
    auto make = [](const char* key, const char* text, const char* format) {
        Y_NummernkreisDaten d;
        d.key = key;
        d.bezeichnung = text;
        d.dokumentArt = Y_AtNummernkreisDokumentArt::KeyFertigungsAuftrag;
        d.format = format;
        // The first number of a range is thus "FA000001" in its own letters. The highest counter
        // 999999 is also the most that the width 6 below can show, so the two must be changed
        // together.
        d.zaehler = d.minZaehler = 1;
        d.maxZaehler = 999999;
        return d;
    };
    return {make(KeyFAuftragAV, "Fertigungsaufträge AV-Fertigung", "FA{N:6}"),
            make(KeyFAuftragGlas, "Fertigungsaufträge Glasfertigung", "GL{N:6}"),
            make(KeyFAuftragSonstige, "Fertigungsaufträge sonstige Fertigung", "SF{N:6}")};
}

// ---- user settings

std::unique_ptr<Y_NKreisUserSettings> Y_NKreisUserSettings::Get()
{
    Y_Settings* settings = YGetSettings();
    if (!settings->GetUserPtr()) return nullptr;
    Y_LStringW key;
    if (!settings->GetUserSettingText(SettingKey, SettingEntry, key) || key.IsEmpty()) return nullptr;
    const INummernkreis* nk = YGetNummernkreisServer()->GetNummernkreisByKey(key);
    // The user settings hold only the key text, so a stored choice can outlast its range. The null
    // result lets the caller go on as if nothing had been chosen.
    if (!nk) {
        YGetActiveErrorHandler()->ReportText("The number range " + key +
                                             " of the user settings does not exist; the standard range numbers the orders.");
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Y_NKreisUserSettings>(new Y_NKreisUserSettings(nk->GetId(), nk->GetKey()));
}

bool Y_NKreisUserSettings::SetNummernkreisFertigungsAuftrag(const Y_LStringW& rangeKey, Y_Error* error)
{
    Y_Settings* settings = YGetSettings();
    if (rangeKey.IsEmpty()) {
        settings->RemoveUserSetting(SettingKey, SettingEntry);
        return true;
    }
    const INummernkreis* nk = YGetNummernkreisServer()->GetNummernkreisByKey(rangeKey);
    if (!nk) {
        if (error) error->AddTailErrKey("YCS_ERR_NKREIS_UNBEKANNT", {rangeKey});
        return false;
    }
    // Stores the key as the range itself gives it, not the text passed in.
    return settings->SetUserSettingText(SettingKey, SettingEntry, nk->GetKey(), error);
}
