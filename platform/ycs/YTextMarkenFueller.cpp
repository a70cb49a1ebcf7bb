/*
 * Replaces marks in message texts with values of the objects a message concerns, and tests
 * conditions against the same values. GetMarken first collects the values from an identity list
 * into a map; FillMarken then scans the text once and puts them in, while CheckCondition offers
 * the map to a query object through a small field source. Both paths ask IsKnownMarke, so a name
 * refused in a text is also unknown to a condition. No state is kept between calls.
 */
#include "ycs/YTextMarkenFueller.h"

namespace {

// KUNDE_NAME and KUNDE_EMAIL are accepted here but not set by GetMarken, so they stay empty unless
// the caller puts them into the map. A new mark needs an entry here as well as a value, or
// FillMarken refuses it.
constexpr const char* kKnown[] = {"FAUFTRAG_NR", "FAUFTRAG_BEZ", "BELEG_NR", "BELEG_ART", "BELEG_BEZ",
                                  "VORGANG_NR",  "GP_NR",        "KUNDE_NAME", "KUNDE_EMAIL"};

// A missing item and an item that holds no value both give an empty text, so the mark is still
// set.
Y_LStringW Additional(const Y_VeltoObjInfo& info, const char* name)
{
    const Y_ExchangeItem* item = info.FindAdditionalItem(name);
    const Y_ExchangeValue* v = item ? item->GetExchangeValue() : nullptr;
    return v ? v->GetStringValue() : Y_LStringW();
}

// The marks answered as fields, so a query object can test them.
class MarkenQuelle : public IFieldValueSource {
public:
    explicit MarkenQuelle(const Y_TextMarken& marks) : m_marks(marks) {}
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo*) const override
    {
        // False tells the query that the field does not exist. A known mark without a value
        // answers with an empty text instead, so a condition can still be decided on it.
        if (!Y_TextMarkenFueller::IsKnownMarke(key)) return false;
        auto it = m_marks.find(key);
        item.GetValue().SetStringValue(it == m_marks.end() ? Y_LStringW() : it->second);
        return true;
    }

private:
    // Held by reference: the map must outlive the source, as the local one in CheckCondition does.
    const Y_TextMarken& m_marks;
};

}  // namespace

bool Y_TextMarkenFueller::IsKnownMarke(const Y_LStringW& name)
{
    for (const char* k : kKnown)
        if (name.EqualsNoCase(k)) return true;
    return false;
}

// Adds to the map without clearing it. With two identities of one kind the later one overwrites
// the marks of the earlier; identities of other kinds add nothing.
void Y_TextMarkenFueller::GetMarken(const Y_VeltoIdentityListe& identities, Y_TextMarken& marks)
{
    for (const Y_VeltoIdentity& i : identities.Items()) {
        const Y_VeltoObjInfo& info = i.GetObjInfo();
        if (i.GetKind() == Y_AtVeltoIdentity::Fertigung()) {
            marks["FAUFTRAG_NR"] = info.GetNr();
            marks["FAUFTRAG_BEZ"] = info.GetBezeichnung();
        } else if (i.GetKind() == Y_AtVeltoIdentity::Beleg()) {
            marks["BELEG_NR"] = info.GetNr();
            marks["BELEG_ART"] = info.GetTyp();
            marks["BELEG_BEZ"] = info.GetBezeichnung();
            marks["VORGANG_NR"] = Additional(info, "vorgangnummer");
            marks["GP_NR"] = Additional(info, "gpnummer");
        }
    }
}

// With BELEG_NR = 4711, "Beleg {BELEG_NR}" becomes "Beleg 4711" and "{{x}" becomes "{x}". A
// closing brace outside a mark is copied as it is.
bool Y_TextMarkenFueller::FillMarken(const Y_LStringW& text, const Y_TextMarken& marks, Y_LStringW& result,
                                     Y_Error& error)
{
    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            out += s[i];
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = s.find('}', i + 1);
        if (close == std::string::npos) {
            error.AddTailErrKey("YCS_ERR_MSG_TEXTMARKE_OFFEN", {text});
            return false;
        }
        // The name is taken exactly as written between the braces, so blanks inside them or an
        // empty "{}" make it unknown.
        const Y_LStringW name(s.substr(i + 1, close - i - 1));
        if (!IsKnownMarke(name)) {
            error.AddTailErrKey("YCS_ERR_MSG_TEXTMARKE", {name});
            return false;
        }
        auto it = marks.find(name);
        if (it != marks.end()) out += it->second.str();
        // Continues behind the closing brace, since the loop adds one.
        i = close;
    }
    result = Y_LStringW(std::move(out));
    return true;
}

bool Y_TextMarkenFueller::GetVeltoMsgBetreffMitGefuelltenMarken(const Y_LStringW& betreff,
                                                               const Y_VeltoIdentityListe& identities,
                                                               Y_LStringW& result, Y_Error& error)
{
    Y_TextMarken marks;
    GetMarken(identities, marks);
    return FillMarken(betreff, marks, result, error);
}

bool Y_TextMarkenFueller::GetVeltoMsgTextMitGefuelltenMarken(const Y_LStringW& text,
                                                            const Y_VeltoIdentityListe& identities, int format,
                                                            Y_LStringW& result, Y_Error& error)
{
    if (format != 1) {
        error.AddTailErrKey("YCS_ERR_MSG_TEXTFORMAT", {Y_LStringW::FromInt(format)});
        return false;
    }
    Y_TextMarken marks;
    GetMarken(identities, marks);
    return FillMarken(text, marks, result, error);
}

bool Y_TextMarkenFueller::CheckCondition(const Y_QueryObject& condition, const Y_VeltoIdentityListe& identities)
{
    if (condition.GetEntryCount() == 0) return true;
    Y_TextMarken marks;
    GetMarken(identities, marks);
    MarkenQuelle source(marks);
    bool match = false;
    Y_Error error;
    // The return value says whether the condition could be decided, match how it was decided;
    // match counts only after true.
    if (condition.Matches(source, match, &error)) return match;
    Y_Error report;
    report.AddTailErrKey("YCS_ERR_WF_CONDITION", {condition.GetName()});
    report.AddTailError(error);
    YGetActiveErrorHandler()->ReportError(report);
    return false;
}
