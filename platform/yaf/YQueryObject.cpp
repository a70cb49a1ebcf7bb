/*
 * Tests records against a list of conditions, orders records by sort keys, and moves both kinds of
 * object through the binary archive and the exchange tree. Matching and sorting ask a record for
 * each field through a Y_FieldContainerItem and give the typed values to a comparator, a shared
 * default unless the object has its own. AddEntry and both loaders admit only well-formed
 * conditions, which lets the matching read operands by position. Loaders build a local list and
 * replace the members at the very end, so a failed load leaves the object unchanged.
 */
#include "yaf/YQueryObject.h"

#include <charconv>

#include "yrl/YExchange.h"

namespace {

// ReadVersion accepts exactly one version, so raising this number alone makes existing archives
// unreadable.
constexpr std::uint8_t QueryArchiveVersion = 1;
constexpr std::uint8_t SortArchiveVersion = 1;
constexpr int ExchangeVersion = 1;
// Upper bound for the name table and for operator bytes read from an archive; it has to stay the
// highest operator.
constexpr int LastOperator = static_cast<int>(Y_QueryOperator::IsNotNull);

// Indexed by the operator's number, so the order must follow the enumeration. Archives store that
// number and exchange items store the name: reordering or renaming would change the meaning of
// data already written.
const char* const OperatorNames[] = {"EQ", "NE", "LT", "LE", "GT", "GE", "BETWEEN", "IN", "LIKE", "ISNULL", "NOTNULL"};

const Y_DataComparator& DefaultComparator()
{
    // Built on first use; the language makes this initialisation happen once even when threads
    // meet here.
    static const Y_DataComparator comparator;
    return comparator;
}

// Reads a condition's text in the kind of the field value it is compared with.
std::unique_ptr<X_DataType> ReadAs(X_TypeKind kind, const Y_LStringW& text)
{
    // Numbers, booleans and dates are read from this trimmed copy. Strings use the text as given,
    // since blanks belong to the value there. A null result means the text cannot be read in that
    // kind.
    Y_LStringW t(text);
    t.Trim();
    switch (kind) {
    case X_TypeKind::String:
        return std::make_unique<X_String>(text);
    case X_TypeKind::Int32:
    case X_TypeKind::Int64:
    case X_TypeKind::Id: {
        // All three integer kinds are read as 64 bits, so a condition beyond the 32-bit range is
        // still a valid operand for an Int32 field.
        long long v = 0;
        if (!t.ToInt64(v)) return nullptr;
        return std::make_unique<X_Int64>(v);
    }
    case X_TypeKind::Double: {
        double v = 0;
        const std::string& s = t.str();
        // from_chars ignores the locale and stops at the first character it cannot use. "1.5" is
        // read whole, whereas "1,5" stops at the comma and is refused because end is not the end
        // of the text.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return nullptr;
        return std::make_unique<X_Double>(v);
    }
    case X_TypeKind::Bool:
        if (t == "1" || t.EqualsNoCase("true")) return std::make_unique<X_Bool>(true);
        if (t == "0" || t.EqualsNoCase("false")) return std::make_unique<X_Bool>(false);
        return nullptr;
    case X_TypeKind::Date: {
        Y_Date d;
        if (!Y_Date::Parse(t, d)) return nullptr;
        return std::make_unique<X_Date>(d);
    }
    case X_TypeKind::DateTime: {
        Y_DateTime d;
        if (!Y_DateTime::Parse(t, d)) return nullptr;
        return std::make_unique<X_DateTime>(d);
    }
    case X_TypeKind::Blob:
        break;
    }
    return nullptr;
}

// '*' matches any run of characters, '?' one; letter case is ignored. Greedy with one backtrack
// point, so the time stays linear in practice and never recurses.
bool WildcardMatch(const Y_LStringW& textIn, const Y_LStringW& patternIn)
{
    // Both sides are decoded to code points so that '?' takes one whole character and not one byte
    // of it.
    std::u32string text = Y_LStringW::Decode(textIn.str());
    std::u32string pattern = Y_LStringW::Decode(patternIn.str());
    for (auto& c : text) c = Y_LStringW::FoldCase(c);
    for (auto& c : pattern) c = Y_LStringW::FoldCase(c);
    // star is the position of the last '*' seen in the pattern, and mark is where the text taken
    // by it ends.
    std::size_t t = 0, p = 0, star = std::u32string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            mark = t;
        } else if (star != std::u32string::npos) {
            // On a mismatch the last '*' takes one character more and the pattern resumes behind
            // it. With text "abcbd" and pattern "a*bd", 'b' fits at index 1 but 'd' fails on 'c';
            // mark moves to 2 and then 3, where "bd" fits.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    // Once the text is used up, only trailing '*' may remain in the pattern: "ab" matches "ab*"
    // but not "ab?".
    return p == pattern.size();
}

bool ReadVersion(Y_Archive& ar, const Y_LStringW& className, std::uint8_t accepted, int line)
{
    std::uint8_t v = 0;
    // The same number serves as lower and upper bound, so older and newer versions are both
    // refused.
    return ar.LoadVersionInRange(v, className, __FILE__, line, accepted, accepted);
}

const Y_ExchangeItemClass* ReadableClass(const Y_ExchangeItem* item, const Y_LStringW& lowerClassName, int line)
{
    const Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node) return nullptr;
    // A negative result means the version is not accepted; callers see the same null as for an
    // item that is no class node.
    if (node->CheckVersionRange(ExchangeVersion, ExchangeVersion, lowerClassName, __FILE__, line) < 0) return nullptr;
    return node;
}

}  // namespace

const char* Y_QueryOperatorName(Y_QueryOperator op)
{
    int i = static_cast<int>(op);
    // An operator outside the table gives an empty text rather than null, so the result can always
    // be used as a string.
    return (i >= 0 && i <= LastOperator) ? OperatorNames[i] : "";
}

// On an unknown name op keeps its value, so the result must be checked before op is used.
bool Y_QueryOperatorFromName(const Y_LStringW& name, Y_QueryOperator& op)
{
    for (int i = 0; i <= LastOperator; ++i) {
        if (name.EqualsNoCase(OperatorNames[i])) {
            op = static_cast<Y_QueryOperator>(i);
            return true;
        }
    }
    return false;
}

// Ties the number of operands to the operator. Matches relies on it when it reads order[0],
// order[1] and front() without checking the size.
bool Y_QueryEntry::IsWellFormed() const
{
    if (m_fieldKey.IsEmpty()) return false;
    const std::size_t n = m_values.size();
    switch (m_operator) {
    case Y_QueryOperator::Between: return n == 2;
    case Y_QueryOperator::InList: return n >= 1;
    case Y_QueryOperator::IsNull:
    case Y_QueryOperator::IsNotNull: return n == 0;
    case Y_QueryOperator::Equal:
    case Y_QueryOperator::NotEqual:
    case Y_QueryOperator::Less:
    case Y_QueryOperator::LessEqual:
    case Y_QueryOperator::Greater:
    case Y_QueryOperator::GreaterEqual:
    case Y_QueryOperator::Like: return n == 1;
    }
    // Reached only by a number that is none of the listed operators.
    return false;
}

// ---- Y_QueryObject

bool Y_QueryObject::AddEntry(const Y_QueryEntry& entry)
{
    if (!entry.IsWellFormed()) return false;
    m_entries.push_back(entry);
    return true;
}

const Y_QueryEntry* Y_QueryObject::GetEntry(int index) const
{
    // The pointer reaches into the vector, so adding, removing or loading entries can leave it
    // dangling.
    return (index >= 0 && index < GetEntryCount()) ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

bool Y_QueryObject::RemoveEntry(int index)
{
    if (index < 0 || index >= GetEntryCount()) return false;
    // Later entries move down by one, so a caller that removes several by index should work from
    // the end.
    m_entries.erase(m_entries.begin() + index);
    return true;
}

void Y_QueryObject::CopyFrom(const Y_QueryObject& other)
{
    if (&other == this) return;
    // Name and conditions are taken over; the comparator of this object stays as it is.
    m_name = other.m_name;
    m_entries = other.m_entries;
}

// The return value tells whether the query could be evaluated, and match holds the answer only
// when it is true. All conditions must hold, so a query without entries matches every record. The
// first unmet condition ends the test, and an error in a later one then goes unreported.
bool Y_QueryObject::Matches(const IFieldValueSource& record, bool& match, Y_Error* err, Y_FieldContainerInfo* info) const
{
    const Y_DataComparator& cmp = m_comparator ? *m_comparator : DefaultComparator();
    for (const Y_QueryEntry& entry : m_entries) {
        Y_FieldContainerItem item(entry.GetFieldKey());
        // False here means the record cannot answer the field at all, which fails the query. A
        // known field without a value is a normal answer and is handled below.
        if (!record.FillFieldContainer(entry.GetFieldKey(), item, info)) {
            if (err) err->AddTailErrKey("YAF_ERR_QUERY_FIELD", {entry.GetFieldKey()});
            return false;
        }
        const X_DataType* value = item.GetValue().IsEmpty() ? nullptr : item.GetValue().GetValue();
        const Y_QueryOperator op = entry.GetOperator();
        bool ok = false;
        if (op == Y_QueryOperator::IsNull || op == Y_QueryOperator::IsNotNull) {
            // For an empty field the left side is true, so IsNull holds and IsNotNull does not;
            // for a filled field it is the other way round.
            ok = (value == nullptr) == (op == Y_QueryOperator::IsNull);
        } else if (!value) {
            // As in SQL: an empty field meets no comparison; only "not equal" holds.
            ok = op == Y_QueryOperator::NotEqual;
        } else if (op == Y_QueryOperator::Like) {
            // The pattern is applied to the value's text, so it works for other kinds too:
            // "2024-*" finds the dates of a year, as dates are written in ISO form.
            ok = WildcardMatch(value->ToString(), entry.GetValues().front());
        } else {
            std::vector<AT_Ordnung> order;
            for (const Y_LStringW& text : entry.GetValues()) {
                // The field's kind decides how the condition is read, so 10 in an Int32 field is
                // compared with "9" as a number. Every operand is read before the result is
                // decided: one unreadable text in a list fails the query even if an earlier one is
                // equal.
                std::unique_ptr<X_DataType> operand = ReadAs(value->GetKind(), text);
                if (!operand) {
                    if (err) err->AddTailErrKey("YAF_ERR_QUERY_VALUE", {entry.GetFieldKey(), text});
                    return false;
                }
                // Each result says how the field value stands to that operand, not the reverse,
                // and keeps the operand's index.
                order.push_back(cmp.CompareValues(*value, *operand));
            }
            switch (op) {
            case Y_QueryOperator::Equal: ok = order[0] == AT_ORDNUNG_GLEICH; break;
            case Y_QueryOperator::NotEqual: ok = order[0] != AT_ORDNUNG_GLEICH; break;
            case Y_QueryOperator::Less: ok = order[0] == AT_ORDNUNG_KLEINER; break;
            case Y_QueryOperator::LessEqual: ok = order[0] != AT_ORDNUNG_GROESSER; break;
            case Y_QueryOperator::Greater: ok = order[0] == AT_ORDNUNG_GROESSER; break;
            case Y_QueryOperator::GreaterEqual: ok = order[0] != AT_ORDNUNG_KLEINER; break;
            // Both bounds are included: 5 between 5 and 9 gives equal and less, which passes. The
            // lower bound has to come first, as 9 and 3 would let no number through.
            case Y_QueryOperator::Between: ok = order[0] != AT_ORDNUNG_KLEINER && order[1] != AT_ORDNUNG_GROESSER; break;
            case Y_QueryOperator::InList:
                ok = std::find(order.begin(), order.end(), AT_ORDNUNG_GLEICH) != order.end();
                break;
            default: break;
            }
        }
        if (!ok) {
            match = false;
            return true;
        }
    }
    match = true;
    return true;
}

bool Y_QueryObject::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo*) const
{
    // LoadFromArchive and ArchiveSize follow this same order of fields; a change here has to be
    // made in all three.
    ar.StoreUByte(QueryArchiveVersion);
    ar.StoreString(m_name);
    ar.StoreInt32(GetEntryCount());
    for (const Y_QueryEntry& e : m_entries) {
        ar.StoreString(e.GetFieldKey());
        ar.StoreUByte(static_cast<std::uint8_t>(e.GetOperator()));
        ar.StoreInt32(static_cast<std::int32_t>(e.GetValues().size()));
        for (const Y_LStringW& v : e.GetValues()) ar.StoreString(v);
    }
    return true;
}

bool Y_QueryObject::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    if (!ReadVersion(ar, ClassName(), QueryArchiveVersion, __LINE__)) return false;
    Y_LStringW name;
    std::int32_t count = 0;
    std::vector<Y_QueryEntry> entries;
    // The chain stops at the first failed read, and the loop below does not start unless ok is
    // true.
    bool ok = ar.LoadString(name) && ar.LoadCount(count, 9);
    for (std::int32_t i = 0; ok && i < count; ++i) {
        Y_LStringW key;
        std::uint8_t op = 0;
        std::int32_t n = 0;
        ok = ar.LoadString(key) && ar.LoadUByte(op) && ar.LoadCount(n, 4);
        // n counts only if its read succeeded; otherwise no values are allocated.
        std::vector<Y_LStringW> values(ok ? static_cast<std::size_t>(n) : 0);
        for (auto& v : values) ok = ok && ar.LoadString(v);
        if (!ok) break;
        Y_QueryEntry entry(key, static_cast<Y_QueryOperator>(op), std::move(values));
        // The byte comes from outside and may be no operator at all, so it is checked before the
        // entry is kept.
        if (op > LastOperator || !entry.IsWellFormed()) {
            // The bytes could be read but make no valid condition, so the archive itself has to be
            // told that loading failed.
            ar.SetFailed();
            ok = false;
            break;
        }
        entries.push_back(std::move(entry));
    }
    if (!ok) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    m_name = name;
    m_entries = std::move(entries);
    return true;
}

int Y_QueryObject::ArchiveSize(Y_ArchiveInfo*) const
{
    // One byte for the version and four for the entry count, besides the name. Each entry adds its
    // key, one byte for the operator, four for the value count and its values.
    int size = 1 + Y_Archive::StringSize(m_name) + 4;
    for (const Y_QueryEntry& e : m_entries) {
        size += Y_Archive::StringSize(e.GetFieldKey()) + 1 + 4;
        for (const Y_LStringW& v : e.GetValues()) size += Y_Archive::StringSize(v);
    }
    return size;
}

bool Y_QueryObject::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo*) const
{
    Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node) return false;
    // ReadableClass checks this version entry when the item is read back.
    node->AddVersionEntry(ExchangeVersion, LowerClassName());
    node->AddStringValue("query_name", m_name);
    Y_ExchangeItemSequence* seq = node->AddSequence("query_entries");
    for (const Y_QueryEntry& e : m_entries) {
        auto entry = std::make_unique<Y_ExchangeItemClass>("query_entry");
        entry->AddStringValue("field", e.GetFieldKey());
        // The exchange form carries the operator as a name, where the archive carries its number.
        entry->AddStringValue("operator", Y_QueryOperatorName(e.GetOperator()));
        Y_ExchangeItemSequence* values = entry->AddSequence("values");
        for (const Y_LStringW& v : e.GetValues()) values->AddItem(std::make_unique<Y_ExchangeValue>("value", v));
        seq->AddItem(std::move(entry));
    }
    return true;
}

bool Y_QueryObject::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo*)
{
    const Y_ExchangeItemClass* node = ReadableClass(item, LowerClassName(), __LINE__);
    if (!node) return false;
    const Y_ExchangeItemSequence* seq = node->GetItemSequence("query_entries");
    // A missing sequence is an error, but an empty one is a valid query without conditions.
    if (!seq) return false;
    std::vector<Y_QueryEntry> entries;
    for (int i = 0; i < seq->GetCount(); ++i) {
        const Y_ExchangeItemClass* e = seq->GetItemClassByIdx(i);
        const Y_ExchangeValue* field = e ? e->GetItemValueNotNull("field") : nullptr;
        const Y_ExchangeValue* opName = e ? e->GetItemValueNotNull("operator") : nullptr;
        const Y_ExchangeItemSequence* valueSeq = e ? e->GetItemSequence("values") : nullptr;
        Y_QueryOperator op{};
        if (!field || !opName || !valueSeq || !Y_QueryOperatorFromName(opName->GetStringValue(), op)) return false;
        std::vector<Y_LStringW> values;
        for (int j = 0; j < valueSeq->GetCount(); ++j) {
            const Y_ExchangeValue* v = valueSeq->GetItemValueByIdx(j);
            X_String text;
            // A null value is refused, while an empty text is accepted as an operand.
            if (!v || !v->GetStringValue(text) || text.IsNull()) return false;
            values.push_back(text.Get());
        }
        Y_QueryEntry entry(field->GetStringValue(), op, std::move(values));
        if (!entry.IsWellFormed()) return false;
        entries.push_back(std::move(entry));
    }
    const Y_ExchangeValue* name = node->GetItemValueNotNull("query_name");
    // The name is optional; without it the old name is cleared, not kept.
    m_name = name ? name->GetStringValue() : Y_LStringW();
    m_entries = std::move(entries);
    return true;
}

// ---- sorting

Y_SortObjectComparator::Y_SortObjectComparator(std::vector<Y_SortEntry> entries, const Y_DataComparator* comparator,
                                               Y_FieldContainerInfo* info)
    : m_entries(std::move(entries)), m_comparator(comparator), m_info(info)
{
}

// Sort keys are tried in order and the first that differs decides; records that agree in all of
// them, or an empty key list, give equal.
AT_Ordnung Y_SortObjectComparator::CompareRecords(const IFieldValueSource& a, const IFieldValueSource& b) const
{
    const Y_DataComparator& cmp = m_comparator ? *m_comparator : DefaultComparator();
    for (const Y_SortEntry& e : m_entries) {
        Y_FieldContainerItem ia(e.fieldKey), ib(e.fieldKey);
        // A comparison cannot report an error, so a field the record does not answer counts as
        // empty. Clearing the value also drops anything set before the failure.
        if (!a.FillFieldContainer(e.fieldKey, ia, m_info)) ia.GetValue().Empty();
        if (!b.FillFieldContainer(e.fieldKey, ib, m_info)) ib.GetValue().Empty();
        const bool na = ia.GetValue().IsEmpty(), nb = ib.GetValue().IsEmpty();
        AT_Ordnung r = AT_ORDNUNG_GLEICH;
        // An empty value sorts before a filled one: with only a empty the difference is 0 - 1 =
        // -1, and with both empty it is 0. This also keeps null values away from the comparator.
        if (na || nb)
            r = YOrdnungFromInt(int(!na) - int(!nb));
        else
            r = cmp.CompareValues(*ia.GetValue().GetValue(), *ib.GetValue().GetValue());
        // Descending order turns the sign round, which also moves empty values to the end.
        if (r != AT_ORDNUNG_GLEICH) return e.ascending ? r : YOrdnungFromInt(-static_cast<int>(r));
    }
    return AT_ORDNUNG_GLEICH;
}

AT_Ordnung Y_SortObjectComparator::Compare(const IExportable* a, const IExportable* b) const
{
    const auto* fa = dynamic_cast<const IFieldValueSource*>(a);
    const auto* fb = dynamic_cast<const IFieldValueSource*>(b);
    // The cast gives null for a null pointer and for an object that offers no field values; such a
    // pair counts as equal.
    if (!fa || !fb) return AT_ORDNUNG_GLEICH;
    return CompareRecords(*fa, *fb);
}

bool Y_SortObject::AddEntry(const Y_LStringW& fieldKey, bool ascending)
{
    if (fieldKey.IsEmpty()) return false;
    // Repeating a key does no harm: the second is reached only when the first found both records
    // equal.
    m_entries.push_back({fieldKey, ascending});
    return true;
}

const Y_SortEntry* Y_SortObject::GetEntry(int index) const
{
    return (index >= 0 && index < GetEntryCount()) ? &m_entries[static_cast<std::size_t>(index)] : nullptr;
}

std::unique_ptr<Y_SortObjectComparator> Y_SortObject::CreateComparator(Y_FieldContainerInfo* info) const
{
    // The comparator gets its own copy of the entries, so later changes to this object do not
    // reach it. The data comparator and info are passed as pointers and must outlive it.
    return std::make_unique<Y_SortObjectComparator>(m_entries, m_comparator, info);
}

bool Y_SortObject::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo*) const
{
    ar.StoreUByte(SortArchiveVersion);
    ar.StoreInt32(GetEntryCount());
    for (const Y_SortEntry& e : m_entries) {
        ar.StoreString(e.fieldKey);
        ar.StoreBool(e.ascending);
    }
    return true;
}

bool Y_SortObject::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    if (!ReadVersion(ar, ClassName(), SortArchiveVersion, __LINE__)) return false;
    std::int32_t count = 0;
    std::vector<Y_SortEntry> entries;
    bool ok = ar.LoadCount(count, 5);
    for (std::int32_t i = 0; ok && i < count; ++i) {
        Y_SortEntry e;
        ok = ar.LoadString(e.fieldKey) && ar.LoadBool(e.ascending);
        // Applies the rule of AddEntry to loaded data: a sort key is never empty.
        if (ok && e.fieldKey.IsEmpty()) {
            ar.SetFailed();
            ok = false;
        }
        if (ok) entries.push_back(std::move(e));
    }
    if (!ok) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    m_entries = std::move(entries);
    return true;
}

int Y_SortObject::ArchiveSize(Y_ArchiveInfo*) const
{
    // Version byte and four-byte count; each entry then adds its key and one byte for the
    // direction.
    int size = 1 + 4;
    for (const Y_SortEntry& e : m_entries) size += Y_Archive::StringSize(e.fieldKey) + 1;
    return size;
}

bool Y_SortObject::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo*) const
{
    Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node) return false;
    node->AddVersionEntry(ExchangeVersion, LowerClassName());
    Y_ExchangeItemSequence* seq = node->AddSequence("sort_entries");
    for (const Y_SortEntry& e : m_entries) {
        auto entry = std::make_unique<Y_ExchangeItemClass>("sort_entry");
        entry->AddStringValue("field", e.fieldKey);
        entry->AddBoolValue("ascending", e.ascending);
        seq->AddItem(std::move(entry));
    }
    return true;
}

bool Y_SortObject::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo*)
{
    const Y_ExchangeItemClass* node = ReadableClass(item, LowerClassName(), __LINE__);
    if (!node) return false;
    const Y_ExchangeItemSequence* seq = node->GetItemSequence("sort_entries");
    if (!seq) return false;
    std::vector<Y_SortEntry> entries;
    for (int i = 0; i < seq->GetCount(); ++i) {
        const Y_ExchangeItemClass* e = seq->GetItemClassByIdx(i);
        const Y_ExchangeValue* field = e ? e->GetItemValueNotNull("field") : nullptr;
        if (!field || field->GetStringValue().IsEmpty()) return false;
        // e cannot be null here, because field would have been null and the check above would have
        // returned.
        const Y_ExchangeValue* asc = e->GetItemValueNotNull("ascending");
        // An entry without a direction sorts ascending.
        entries.push_back({field->GetStringValue(), asc ? asc->GetBoolValue() : true});
    }
    m_entries = std::move(entries);
    return true;
}

void Y_QueryObject::GetDisplayables(Y_ListViewColumnDefArray& columns) const
{
    // The order of these columns is the one GetListItemList fills: field key in 0, operator in 1,
    // values in 2.
    columns.Add("FELD", 200);
    columns.Add("OPERATOR", 80);
    columns.Add("WERT", 200);
}

bool Y_QueryObject::GetListItemList(Y_ListItemList& list, Y_FieldContainerInfo*) const
{
    // Rows from an earlier call are dropped first, so a list can be filled again.
    list.RemoveAll();
    for (const Y_QueryEntry& entry : m_entries) {
        auto item = std::make_unique<Y_ListItem>(entry.GetFieldKey());
        item->SetText(1, Y_QueryOperatorName(entry.GetOperator()));
        Y_LStringW values;
        for (const Y_LStringW& v : entry.GetValues()) {
            // The separator goes in front of a further value, so the bounds 1 and 5 are shown as
            // "1;5".
            if (!values.IsEmpty()) values += ";";
            values += v;
        }
        // Set even when there are no operands, as with ISNULL, so each row has all three columns.
        item->SetText(2, values);
        list.AddTail(std::move(item));
    }
    return true;
}
