// Exchange forms of the runtime's own lists: id arrays (requests naming records) and error logs
// (replies that carry per-item problems back to the caller).
#include "yrl/YError.h"
#include "yrl/YExchange.h"
#include "yrl/YId.h"

namespace {

// The sequence a list writes into: the item itself when it is a sequence, else a new child
// sequence of the class item. Null when the item is neither.
Y_ExchangeItemSequence* TargetSequence(Y_ExchangeItem* item, const char* childName)
{
    // The sequence form wins over the class form, so a list written into a sequence adds its
    // elements straight to it and childName goes unused.
    if (!item) return nullptr;
    if (Y_ExchangeItemSequence* seq = item->GetExchangeItemSequence()) return seq;
    if (Y_ExchangeItemClass* cls = item->GetExchangeItemClass()) return cls->AddSequence(childName);
    return nullptr;
}

// Read side of TargetSequence. It tests the two forms in the same order and must be given the same
// childName as the writer. It creates nothing, so callers have to treat null as a failed read.
const Y_ExchangeItemSequence* SourceSequence(const Y_ExchangeItem* item, const char* childName)
{
    if (!item) return nullptr;
    if (const Y_ExchangeItemSequence* seq = item->GetExchangeItemSequence()) return seq;
    if (const Y_ExchangeItemClass* cls = item->GetExchangeItemClass()) return cls->GetItemSequence(childName);
    return nullptr;
}

// These texts are the exchanged form of the kind, and KindFromText compares against them too.
// Changing one makes items written with the former text unreadable.
const char* KindText(Y_ErrorLog::Kind k)
{
    switch (k) {
    case Y_ErrorLog::Kind::Error: return "error";
    case Y_ErrorLog::Kind::Warning: return "warning";
    case Y_ErrorLog::Kind::Hint: return "hint";
    }
    // Reached only for a value outside the three enumerators; it is then written as an error,
    // which KindFromText can read back.
    return "error";
}

// Finds the kind by trying the text of each listed kind, ignoring case, so "WARNING" gives
// Warning. A new kind has to be added to this list as well as to the switch in KindText. On false,
// k keeps its value.
bool KindFromText(const Y_LStringW& text, Y_ErrorLog::Kind& k)
{
    for (Y_ErrorLog::Kind c : {Y_ErrorLog::Kind::Error, Y_ErrorLog::Kind::Warning, Y_ErrorLog::Kind::Hint})
        if (text.EqualsNoCase(KindText(c))) { k = c; return true; }
    return false;
}

void WriteError(const Y_Error& error, Y_ExchangeItemSequence& out)
{
    for (const Y_ErrorEntry& e : error.GetEntries()) {
        auto msg = std::make_unique<Y_ExchangeItemClass>("message");
        // The name of the value, not a separate field, tells ReadError which kind of entry this
        // is.
        msg->AddStringValue(e.kind == Y_ErrorEntry::Kind::Key ? "key" : "detail", e.text);
        if (!e.params.empty()) {
            Y_ExchangeItemSequence* params = msg->AddSequence("params");
            for (const Y_LStringW& p : e.params) params->AddItem(std::make_unique<Y_ExchangeValue>("param", p));
        }
        out.AddItem(std::move(msg));
    }
}

// Appends to error message by message, so a false return can leave it partly filled. The caller
// passes a local entry and drops it on failure.
bool ReadError(const Y_ExchangeItemSequence& in, Y_Error& error)
{
    for (int i = 0; i < in.GetCount(); ++i) {
        const Y_ExchangeItemClass* msg = in.GetItemClassByIdx(i);
        if (!msg) return false;
        X_String text;
        Y_ErrorEntry entry;
        // The key is tried first, so it wins when both values are present; "detail" is consulted
        // only when no key string can be read. With neither, the whole read fails.
        if (const Y_ExchangeValue* key = msg->GetItemValue("key"); key && key->GetStringValue(text)) {
            entry.kind = Y_ErrorEntry::Kind::Key;
        } else if (const Y_ExchangeValue* detail = msg->GetItemValue("detail"); detail && detail->GetStringValue(text)) {
            entry.kind = Y_ErrorEntry::Kind::Detail;
        } else {
            return false;
        }
        entry.text = text.Get();
        // WriteError leaves the sequence out when there are no parameters, so a null here means an
        // empty list, not an error.
        if (const Y_ExchangeItemSequence* params = msg->GetItemSequence("params")) {
            for (int p = 0; p < params->GetCount(); ++p) {
                const Y_ExchangeValue* v = params->GetItemValueByIdx(p);
                if (!v || !v->HasKind(X_TypeKind::String)) return false;
                entry.params.push_back(v->GetStringValue());
            }
        }
        if (entry.kind == Y_ErrorEntry::Kind::Key) error.AddTailErrKey(entry.text, entry.params);
        else error.AddTailDetailError(entry.text);
    }
    return true;
}

}   // namespace

bool Y_Yid_Array::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* /*info*/) const
{
    Y_ExchangeItemSequence* seq = TargetSequence(item, "yid_array");
    if (!seq) return false;
    // TargetSequence has already run, so an empty list still adds its empty "yid_array" child to a
    // class item.
    for (Y_ID id : m_ids) seq->AddItem(std::make_unique<Y_ExchangeValue>("yid", id));
    return true;
}

bool Y_Yid_Array::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* /*info*/)
{
    const Y_ExchangeItemSequence* seq = SourceSequence(item, "yid_array");
    if (!seq) return false;
    // The ids are collected in a local vector and moved over at the end. If the third of three
    // values is not an id, the method returns false and the former list is still intact.
    std::vector<Y_ID> ids;
    for (int i = 0; i < seq->GetCount(); ++i) {
        const Y_ExchangeValue* v = seq->GetItemValueByIdx(i);
        if (!v || !v->HasKind(X_TypeKind::Id)) return false;
        ids.push_back(v->GetYidValue());
    }
    m_ids = std::move(ids);
    return true;
}

bool Y_ErrorLog::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* /*info*/) const
{
    Y_ExchangeItemSequence* seq = TargetSequence(item, "error_log");
    if (!seq) return false;
    for (const Entry& e : m_entries) {
        auto entry = std::make_unique<Y_ExchangeItemClass>("error_entry");
        entry->AddStringValue("kind", KindText(e.kind));
        // The "messages" child is added even for an error without entries, because
        // FromExchangeItem refuses an entry that lacks it.
        WriteError(e.error, *entry->AddSequence("messages"));
        seq->AddItem(std::move(entry));
    }
    return true;
}

bool Y_ErrorLog::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* /*info*/)
{
    const Y_ExchangeItemSequence* seq = SourceSequence(item, "error_log");
    if (!seq) return false;
    std::vector<Entry> entries;
    for (int i = 0; i < seq->GetCount(); ++i) {
        const Y_ExchangeItemClass* cls = seq->GetItemClassByIdx(i);
        // An element that is not a class item leaves both pointers null, so the single condition
        // below rejects it together with missing children. That condition must test the pointers
        // before it uses them.
        const Y_ExchangeValue* kind = cls ? cls->GetItemValue("kind") : nullptr;
        const Y_ExchangeItemSequence* messages = cls ? cls->GetItemSequence("messages") : nullptr;
        Entry entry;
        if (!kind || !messages || !KindFromText(kind->GetStringValue(), entry.kind) || !ReadError(*messages, entry.error))
            return false;
        entries.push_back(std::move(entry));
    }
    // The log is replaced only after every entry was read; one bad entry leaves the former entries
    // in place.
    m_entries = std::move(entries);
    return true;
}
