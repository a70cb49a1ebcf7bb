/*
 * Carries an address through the clipboard as XML text. SetToClipboard sends what ToText writes,
 * and RestoreFromClipboard passes the clipboard text to RestoreObject, which checks the root name
 * and the presence of each part before it reads. Both directions depend on ItemName being the
 * same.
 */
#include "ycs/YBoFormatedDataSource.h"

#include "yui/YClipboard.h"

bool Y_Bo_FormatedDataSource::ToText(Y_LStringW& text) const
{
    Y_ExchangeItemClass item(ItemName);
    Y_Error error;
    return m_anschrift.ToExchangeItem(&item) && Y_ExchangeItemXMLWriter::WriteToXMLString(item, text, error);
}

bool Y_Bo_FormatedDataSource::SetToClipboard() const
{
    Y_LStringW text;
    if (!ToText(text)) return false;
    Y_Clipboard::SetData(text);
    return true;
}

bool Y_Bo_FormatedDataSource::RestoreObject(const Y_LStringW& text, Y_Anschrift& anschrift)
{
    Y_Error error;
    const std::unique_ptr<Y_ExchangeItem> parsed = Y_ExchangeItemDOMLoader::CreateFromXMLString(text, error, "clipboard");
    const Y_ExchangeItemClass* item = parsed ? parsed->GetExchangeItemClass() : nullptr;
    if (!item || !item->HasName(ItemName)) return false;
    // The parts an address writes are the parts a whole address has.
    Y_ExchangeItemClass whole(ItemName);
    // An empty address is written out just to learn the names of its parts, so the check needs no
    // list of its own.
    Y_Anschrift().ToExchangeItem(&whole);
    for (int i = 0; i < whole.GetCount(); ++i) {
        if (!item->GetItemValue(whole.GetItemByIdx(i)->GetName())) return false;
    }
    // Read into a local first, so a failure halfway leaves the caller's address as it was.
    Y_Anschrift restored;
    Y_ErrorHandlerCookie quiet(error);   // a part of another type is no address: false, nothing shown
    if (!restored.FromExchangeItem(item)) return false;
    anschrift = restored;
    return true;
}

bool Y_Bo_FormatedDataSource::RestoreFromClipboard(Y_Anschrift& anschrift)
{
    Y_LStringW text;
    return Y_Clipboard::GetData(text) && RestoreObject(text, anschrift);
}
