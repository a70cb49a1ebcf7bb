/*
 * Turns message recipients into text and archive form and back, keeps the directory of users and
 * groups in a database table, and collects document data for messages. Directory reads share one
 * query helper, and writes replace the row of the same kind and key. The document part asks a
 * service for the data of a document and turns the reply into either an identity for the message
 * or text marks plus a customer recipient. Callers get false on failure, with the reason left in
 * an error object on some paths.
 */
#include "ycs/YMsgRecipient.h"

#include "ycs/YCSTableHelper.h"
#include "ycs/YEmail.h"
#include "ycs/YItKontakt.h"
#include "ycs/YServiceCallProcessor.h"

using namespace Y_CSTable;

namespace {

constexpr const char* kSqlKey = "YCS_ERR_MSG_SQL";
constexpr const char* kServiceBelegDaten = "$msg_get_beleg_data";

struct ArtName {
    Y_MsgRecipient::Art art;
    const char* name;
};
// Used in both directions, by ToText for writing and by FromText for reading, so a changed name
// makes recipient texts written earlier unreadable.
constexpr ArtName kArtNames[] = {{Y_MsgRecipient::Art::User, "user"},
                                 {Y_MsgRecipient::Art::Group, "group"},
                                 {Y_MsgRecipient::Art::Address, "mail"},
                                 {Y_MsgRecipient::Art::TextMarke, "mark"}};

const char* ArtText(Y_MsgRecipient::Art art)
{
    for (const ArtName& a : kArtNames)
        if (a.art == art) return a.name;
    return "user";
}

// The table knows two kinds only. Address and TextMarke would come out as "USER", which is why Put
// refuses them before calling this.
const char* StoredArt(Y_MsgRecipient::Art art) { return art == Y_MsgRecipient::Art::Group ? "GROUP" : "USER"; }

Y_LStringW Text(const Y_DbStatement& st, int i) { return st.ColumnIsNull(i) ? Y_LStringW() : Y_LStringW(st.ColumnText(i)); }

// The column numbers follow the order of the names in Columns. A stored kind other than "GROUP"
// reads as a user.
Y_MsgEmpfaengerEintrag ReadRow(const Y_DbStatement& st)
{
    Y_MsgEmpfaengerEintrag e;
    e.id = Y_ID(st.ColumnInt64(0));
    e.art = Text(st, 1) == "GROUP" ? Y_MsgRecipient::Art::Group : Y_MsgRecipient::Art::User;
    e.key = Text(st, 2);
    e.name = Text(st, 3);
    e.email = Text(st, 4);
    e.gruppe = Text(st, 5);
    return e;
}

// The order is shared by ReadRow's column numbers and the parameter numbers of the INSERT in Put;
// change all three together.
const char* const Columns = "ME_ID, ME_ART, ME_KEY, ME_NAME, ME_EMAIL, ME_GRUPPE";

// The condition is pasted into the statement, so it has to be fixed text with a "?" for each
// value; the values themselves are bound. After a failing step, rows may already hold the entries
// read before it.
bool SelectRows(Y_DataBase* db, const std::string& where, const std::vector<Y_LStringW>& params,
                std::vector<Y_MsgEmpfaengerEintrag>& rows)
{
    rows.clear();
    if (!db) return false;
    std::lock_guard dbLock(db->GetMutex());
    // The table is created by the first Put, so a missing one counts as an empty directory and not
    // as an error.
    if (!db->TableExists(Y_MsgEmpfaengerVerzeichnis::TableName)) return true;
    // Descending order of the kind puts "USER" before "GROUP"; within a kind the keys ascend.
    Y_DbStatement st = db->Prepare(std::string("SELECT ") + Columns + " FROM " + Y_MsgEmpfaengerVerzeichnis::TableName +
                                   where + " ORDER BY ME_ART DESC, ME_KEY");
    if (!st.IsValid()) return false;
    for (std::size_t i = 0; i < params.size(); ++i) st.BindText(static_cast<int>(i), params[i].str());
    for (;;) {
        const Y_DbStatement::StepResult r = st.Step();
        if (r == Y_DbStatement::Done) return true;
        if (r == Y_DbStatement::Error) {
            db->ReportSqlError(kSqlKey, {Y_MsgEmpfaengerVerzeichnis::TableName});
            return false;
        }
        rows.push_back(ReadRow(st));
    }
}

// The e-mail address among the contacts of an address item ("itkontaktliste").
Y_LStringW ContactEmail(const Y_ExchangeItemClass* address)
{
    const Y_ExchangeItemSequence* contacts = address ? address->GetItemSequence("itkontaktliste") : nullptr;
    if (!contacts) return {};
    for (int i = 0; i < contacts->GetCount(); ++i) {
        Y_ItKontakt k;
        // The first readable contact of the plain e-mail kind decides. An e-mail of the delivery
        // address is a different kind and is passed over.
        if (k.FromExchangeItem(contacts->GetItemClassByIdx(i)) && k.GetVerbindungsArt() == Y_AtVerbindungsArt::EMail())
            return k.GetWert().Get();
    }
    return {};
}

Y_LStringW ValueText(const Y_ExchangeItemClass& item, const char* name)
{
    const Y_ExchangeValue* v = item.GetItemValueNotNull(name);
    return v ? v->GetStringValue() : Y_LStringW();
}

}  // namespace

// ---- recipient ----

bool Y_MsgRecipient::FromText(const Y_LStringW& text, Y_MsgRecipient& recipient, Y_Error* error)
{
    const std::string& s = text.str();
    // Only the first colon separates, so a key may contain more of them. "Group: Lager " gives the
    // kind "Group", matched without regard to case, and the key "Lager".
    const std::size_t colon = s.find(':');
    if (colon != std::string::npos) {
        const Y_LStringW kind(s.substr(0, colon));
        Y_LStringW key(s.substr(colon + 1));
        key.Trim();
        for (const ArtName& a : kArtNames) {
            if (!kind.EqualsNoCase(a.name) || key.IsEmpty()) continue;
            // Leaves the loop for the error below, as does an unknown kind or an empty key. The
            // recipient is assigned only on success.
            if (a.art == Art::Address && !Y_MailAddress::IsValid(key)) break;
            recipient = Y_MsgRecipient(a.art, key);
            return true;
        }
    }
    if (error) error->AddTailErrKey("YCS_ERR_MSG_EMPFAENGER_TEXT", {text});
    return false;
}

Y_LStringW Y_MsgRecipient::ToText() const { return Y_LStringW(ArtText(m_art)) + ":" + m_key; }

// A user "anna" named "Anna Meier" shows as "Anna Meier (anna)"; without a name the key stands
// alone.
Y_LStringW Y_MsgRecipient::GetDisplayText() const { return m_name.IsEmpty() ? m_key : m_name + " (" + m_key + ")"; }

// ---- list ----

void Y_MsgRecipientListe::StoreToArchive(Y_Archive& ar) const
{
    // The loader accepts exactly this version, so a change to the fields below needs a new number
    // and a wider range there.
    ar.StoreUByte(1);
    ar.StoreInt32(GetCount());
    for (const Y_MsgRecipient& r : m_items) {
        // The number of the kind goes into the archive, so the values of Art must keep their
        // meaning; the loader takes 1 to 4.
        ar.StoreUByte(static_cast<std::uint8_t>(r.GetArt()));
        ar.StoreString(r.GetKey());
        ar.StoreString(r.GetName());
    }
}

bool Y_MsgRecipientListe::LoadFromArchive(Y_Archive& ar)
{
    m_items.clear();
    std::uint8_t version = 0;
    if (!ar.LoadVersionInRange(version, "Y_MsgRecipientListe", __FILE__, __LINE__, 1, 1)) return false;
    std::int32_t count = 0;
    // Items gather in a local list and are moved over at the end, so a failed load leaves the list
    // empty and not half filled.
    std::vector<Y_MsgRecipient> read;
    bool ok = ar.LoadCount(count, 9);
    for (std::int32_t i = 0; ok && i < count; ++i) {
        std::uint8_t art = 0;
        Y_LStringW key, name;
        // The range of the kind is checked before the cast below, so no value outside the
        // enumeration gets into a recipient.
        ok = ar.LoadUByte(art) && ar.LoadString(key) && ar.LoadString(name) && art >= 1 && art <= 4;
        if (ok) read.emplace_back(static_cast<Y_MsgRecipient::Art>(art), key, name);
    }
    if (!ok) {
        ar.SetFailed();
        Y_Archive::ReportLoadError("Y_MsgRecipientListe", __FILE__, __LINE__);
        return false;
    }
    m_items = std::move(read);
    return true;
}

X_Blob Y_MsgRecipientListe::ToBlob() const
{
    auto ar = std::make_shared<Y_Archive>();
    StoreToArchive(*ar);
    return X_Blob(ar);
}

Y_LStringW Y_MsgRecipientListe::ToText() const
{
    Y_LStringW text;
    for (const Y_MsgRecipient& r : m_items) text += (text.IsEmpty() ? "" : ", ") + r.ToText();
    return text;
}

bool Y_EmpfaengerTextMarken::GetMarke(const Y_LStringW& name, Y_LStringW& value) const
{
    auto it = m_marken.find(name);
    if (it == m_marken.end()) return false;
    value = it->second;
    return true;
}

// ---- directory ----

std::unique_ptr<Y_DataContainerDef> Y_MsgEmpfaengerVerzeichnis::CreateDataContainerDef()
{
    auto def = std::make_unique<Y_DataContainerDef>(TableName, "MsgEmpfaenger");
    def->SetVersionNumber(TableVersion);
    def->AddYidColumnPrimaryKey("ME_ID");
    def->AddYidColumn("ME_MODUSER");
    def->AddTimestampColumn("ME_MODDATE");
    def->AddStringColumn("ME_ART", 10);
    def->AddStringColumn("ME_KEY", 60);
    def->AddStringColumn("ME_NAME", 80);
    def->AddStringColumn("ME_EMAIL", Y_MailAddress::MaxLength)->SetAllowsNull(true);
    def->AddStringColumn("ME_GRUPPE", 60)->SetAllowsNull(true);
    // Covers the pair that Put deletes by and that the lookups filter and sort on.
    def->AddIndex(new Y_IndexDef("YCS_MSGEMPFAENGER_KEY", "ME_ART, ME_KEY", true, true));
    return def;
}

bool Y_MsgEmpfaengerVerzeichnis::EnsureTable(Y_DataBase* db) { return EnsureRegistered(db, TableName, &CreateDataContainerDef); }

bool Y_MsgEmpfaengerVerzeichnis::Put(Y_DataBase* db, Y_MsgEmpfaengerEintrag& entry)
{
    // Trims the caller's entry itself, so the key stays trimmed there even when the call fails
    // afterwards.
    entry.key.Trim();
    if (entry.key.IsEmpty() || (entry.art != Y_MsgRecipient::Art::User && entry.art != Y_MsgRecipient::Art::Group)) {
        ReportKey("YCS_ERR_MSG_EMPFAENGER_TEXT", {entry.key});
        return false;
    }
    if (!entry.email.IsEmpty() && !Y_MailAddress::IsValid(entry.email)) {
        ReportKey("YCS_ERR_MAIL_ADRESSE", {entry.email});
        return false;
    }
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    // The delete and the insert share one write scope, committed only after both succeed; an
    // existing entry is thus replaced as a unit.
    WriteScope tx(db);
    if (!tx.IsOpen()) return false;
    {
        // Removing the old row first lets Put serve for new and changed entries alike. The block
        // ends this statement before the insert is prepared.
        Y_DbStatement del = db->Prepare(std::string("DELETE FROM ") + TableName + " WHERE ME_ART = ? AND ME_KEY = ?");
        if (!del.IsValid()) return false;
        del.BindText(0, StoredArt(entry.art));
        del.BindText(1, entry.key.str());
        if (!StepDone(db, del, kSqlKey, TableName)) return false;
    }
    // A replaced entry gets a new id as well, so an id kept from before no longer finds it; kind
    // and key are the lasting identity.
    const Y_ID id = Y_YidFactory::GetNewYid();
    Y_DbStatement st = db->Prepare(std::string("INSERT INTO ") + TableName + " (" + Columns +
                                   ", ME_MODUSER, ME_MODDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!st.IsValid()) return false;
    st.BindInt64(0, id.GetValue());
    st.BindText(1, StoredArt(entry.art));
    st.BindText(2, entry.key.str());
    st.BindText(3, entry.name.str());
    // Empty optional texts are stored as NULL; reading turns them back into empty ones.
    if (entry.email.IsEmpty()) st.BindNull(4);
    else st.BindText(4, entry.email.str());
    if (entry.gruppe.IsEmpty()) st.BindNull(5);
    else st.BindText(5, entry.gruppe.str());
    BindModified(st, 6, 7);
    if (!StepDone(db, st, kSqlKey, TableName) || !tx.Commit()) return false;
    // Set only after the commit, so a failed call leaves the caller's id as it was.
    entry.id = id;
    return true;
}

bool Y_MsgEmpfaengerVerzeichnis::Read(Y_DataBase* db, std::vector<Y_MsgEmpfaengerEintrag>& entries)
{
    return SelectRows(db, "", {}, entries);
}

bool Y_MsgEmpfaengerVerzeichnis::FindUser(Y_DataBase* db, const Y_LStringW& login, Y_MsgEmpfaengerEintrag& user)
{
    std::vector<Y_MsgEmpfaengerEintrag> rows;
    // The directory has precedence. A failed query is treated like no match, and the search goes
    // on among the users of the settings.
    if (SelectRows(db, " WHERE ME_ART = 'USER' AND ME_KEY = ? COLLATE NOCASE", {login}, rows) && !rows.empty()) {
        user = rows.front();
        return true;
    }
    if (const Y_User* known = YGetSettings()->GetUserManager()->GetUser(login)) {
        // Starts from a blank entry so nothing the caller had in it survives; e-mail and group
        // stay empty for such a user.
        user = Y_MsgEmpfaengerEintrag{};
        user.key = known->GetKey();
        user.name = known->GetName();
        return true;
    }
    return false;
}

bool Y_MsgEmpfaengerVerzeichnis::GetGroupMembers(Y_DataBase* db, const Y_LStringW& group,
                                                 std::vector<Y_MsgEmpfaengerEintrag>& members)
{
    // The group is looked up first to tell an unknown group, which gives false, from a known one
    // without members, which gives true and an empty list.
    std::vector<Y_MsgEmpfaengerEintrag> groups;
    if (!SelectRows(db, " WHERE ME_ART = 'GROUP' AND ME_KEY = ? COLLATE NOCASE", {group}, groups) || groups.empty())
        return false;
    return SelectRows(db, " WHERE ME_ART = 'USER' AND ME_GRUPPE = ? COLLATE NOCASE", {group}, members);
}

// ---- document data ----

bool YCS_RequestBelegDaten(Y_ServiceCallProcessor& processor, const Y_ID& belegId,
                           std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    Y_ExchangeItemClass request("service_data");
    request.AddYidValue("belegid", belegId);
    // On failure two errors are added: first the one naming the document, then the processor's own
    // reason.
    if (!processor.ProcessYpmServiceCall(kServiceBelegDaten, request, nullptr)) {
        error.AddTailErrKey("YCS_ERR_MSG_BELEG_DATEN", {Y_LStringW::FromInt(belegId.GetValue())});
        error.AddTailError(processor.m_Error);
        return false;
    }
    // A call can succeed without leaving a reply. That counts as failure too, so after true the
    // reply is never null.
    reply = processor.TakeReply();
    if (!reply) {
        error.AddTailErrKey("YCS_ERR_MSG_BELEG_DATEN", {Y_LStringW::FromInt(belegId.GetValue())});
        return false;
    }
    return true;
}

// For a known document the identity carries the id alone and no service is called. Otherwise
// number, kind and description come from the service, and a failed request adds no identity.
bool Y_MsgItemRefDatenErsteller::AddBelegIdentity(const Y_ID& belegId, bool known, Y_ServiceCallProcessor& processor)
{
    Y_VeltoObjInfo info;
    info.SetObjId(belegId);
    if (!known) {
        std::unique_ptr<Y_ExchangeItemClass> reply;
        if (!YCS_RequestBelegDaten(processor, belegId, reply, m_Error)) return false;
        info.SetNr(ValueText(*reply, "belegnr"));
        info.SetTyp(ValueText(*reply, "belegart"));
        info.SetBezeichnung(ValueText(*reply, "bezeichnung"));
        // These two go along under their reply names, and only when they have a text.
        for (const char* name : {"vorgangnummer", "gpnummer"}) {
            const Y_LStringW v = ValueText(*reply, name);
            if (!v.IsEmpty()) info.AddAdditionalItem(std::make_unique<Y_ExchangeValue>(name, v));
        }
    }
    Y_VeltoIdentity identity;
    identity.Fill(Y_AtVeltoIdentity::Beleg(), info);
    m_IdentityListe.Add(identity);
    return true;
}

// Needs nothing but the id, so the service is not asked and the call does not fail for want of
// data. AddGpIdentity works the same way.
bool Y_MsgItemRefDatenErsteller::AddVorgangIdentity(const Y_ID& vorgangId, bool, Y_ServiceCallProcessor&)
{
    Y_VeltoObjInfo info;
    info.SetObjId(vorgangId);
    Y_VeltoIdentity identity;
    identity.Fill(Y_AtVeltoIdentity::Vorgang(), info);
    m_IdentityListe.Add(identity);
    return true;
}

bool Y_MsgItemRefDatenErsteller::AddGpIdentity(const Y_ID& gpId, bool, Y_ServiceCallProcessor&)
{
    Y_VeltoObjInfo info;
    info.SetObjId(gpId);
    Y_VeltoIdentity identity;
    identity.Fill(Y_AtVeltoIdentity::Geschaeftspartner(), info);
    m_IdentityListe.Add(identity);
    return true;
}

bool Y_MsgRecipientErmittler::AddBelegRecipients(const Y_ID& belegId, bool known, Y_ServiceCallProcessor& processor)
{
    // A known document adds neither marks nor recipients and does not touch those already there.
    if (known) return true;
    std::unique_ptr<Y_ExchangeItemClass> reply;
    if (!YCS_RequestBelegDaten(processor, belegId, reply, m_Error)) return false;
    Y_EmpfaengerTextMarken& marks = m_EmpfaengerTextMarken;
    marks.SetMarke("BELEG_NR", ValueText(*reply, "belegnr"));
    marks.SetMarke("BELEG_BEZ", ValueText(*reply, "bezeichnung"));
    marks.SetMarke("VORGANG_NR", ValueText(*reply, "vorgangnummer"));
    marks.SetMarke("GP_NR", ValueText(*reply, "gpnummer"));
    const Y_ExchangeItemClass* address = reply->GetItemClass("beleganschrift");
    // Declared outside the block because the recipient below needs the name as well.
    Y_LStringW name;
    if (address) {
        // The trim removes the joining blank when one part is missing: an empty first name and
        // "Meier" give "Meier".
        name = ValueText(*address, "vorname") + " " + ValueText(*address, "name");
        name.Trim();
        marks.SetMarke("KUNDE_NAME", name);
    }
    // Copes with a null address by returning an empty text. KUNDE_EMAIL is therefore set in either
    // case, while KUNDE_NAME is set only when the reply has an address.
    const Y_LStringW email = ContactEmail(address);
    marks.SetMarke("KUNDE_EMAIL", email);
    // The customer is a recipient of the document when the module has a usable address of theirs.
    if (Y_MailAddress::IsValid(email)) marks.GetRecipients().Add(Y_MsgRecipient(Y_MsgRecipient::Art::Address, email, name));
    return true;
}
