/*
 * Fills message templates with values of the objects concerned and records outgoing messages in a
 * numbered outbox table. Templates live in a table of their own, which gets a standard set when it
 * is first created. A template and an identity list give a message item, PrepareMessage joins it
 * to a recipient, and StoreMessage turns the result into a row. SendEmail takes finished text
 * instead, writes a mail file and then a row that names it. Statements run under the database's
 * mutex, and writes also inside a WriteScope that takes effect through Commit.
 */
#include "ycs/YVeltoNachricht.h"

#include "ycs/YCSTableHelper.h"
#include "ycs/YEmail.h"
#include "ycs/YTextMarkenFueller.h"

using namespace Y_CSTable;

namespace {

constexpr const char* kSqlKey = "YCS_ERR_MSG_SQL";
constexpr const char* kMailFromSetting = "WorkflowMailFrom";
constexpr const char* kDefaultMailFrom = "Fertigung <fertigung@localhost.localdomain>";

// Declared ahead because the slot needs the function's address while the function body needs the
// slot. constinit makes the slot ready before any dynamic initialisation runs, so its use does not
// depend on the order of static objects.
void ReleaseVorlageServer(bool byManager);
constinit Y_SingletonSlot<Y_VeltoNachrichtenVorlageServer> s_vorlagen(&ReleaseVorlageServer, "YCS32U");
void ReleaseVorlageServer(bool byManager) { s_vorlagen.Release(byManager); }

// One row of the standard set. The marks in betreff and text must be names that
// Y_TextMarkenFueller::IsKnownMarke accepts, or filling the template fails. Since EnsureTable
// inserts the set only when the table did not exist, a changed text here does not reach databases
// that already have it.
struct StandardVorlage {
    const char* key;
    const char* betreff;
    const char* text;
};
// The templates a new database starts with: a notice to the works, a task for shipping, a mail
// to the customer.
constexpr StandardVorlage kStandard[] = {
    {"FA_GEDRUCKT", "Fertigungsauftrag {FAUFTRAG_NR} gedruckt",
     "Die AV-Papiere des Fertigungsauftrags {FAUFTRAG_NR} ({FAUFTRAG_BEZ}) wurden gedruckt.\n"
     "Beleg {BELEG_NR} ({BELEG_BEZ}), Vorgang {VORGANG_NR}, Kunde {GP_NR}."},
    {"FA_DRUCK_ZURUECK", "Druckstatus von {FAUFTRAG_NR} zurückgesetzt",
     "Der Druckstatus des Fertigungsauftrags {FAUFTRAG_NR} ({FAUFTRAG_BEZ}) wurde zurückgesetzt.\n"
     "Beleg {BELEG_NR} ({BELEG_BEZ})."},
    {"FA_VERSAND_PLANEN", "Versand planen: {BELEG_NR}",
     "Der Fertigungsauftrag {FAUFTRAG_NR} für Beleg {BELEG_NR} ({BELEG_BEZ}) ist in Arbeit. "
     "Bitte Tour und Liefertermin prüfen."},
    {"FA_MAIL_KUNDE", "Ihr Auftrag {BELEG_NR} ist in Fertigung",
     "Sehr geehrte Damen und Herren,\n\nIhr Auftrag {BELEG_NR} ({BELEG_BEZ}) wird jetzt gefertigt "
     "(Fertigungsauftrag {FAUFTRAG_NR}).\n\nMit freundlichen Grüßen\nIhre Fertigung"},
};

Y_LStringW Text(const Y_DbStatement& st, int i) { return st.ColumnIsNull(i) ? Y_LStringW() : Y_LStringW(st.ColumnText(i)); }

// Needs the caller to hold the database mutex and an open WriteScope, as EnsureTable and Put do;
// it neither locks nor commits. Parameters count from 0, and BindModified fills the last two, user
// and date.
bool InsertVorlage(Y_DataBase* db, const Y_VeltoNachrichtenVorlage& v)
{
    Y_DbStatement st = db->Prepare(std::string("INSERT INTO ") + Y_VeltoNachrichtenVorlageServer::TableName +
                                   " (MV_ID, MV_KEY, MV_BETREFF, MV_TEXT, MV_MODUSER, MV_MODDATE) VALUES (?, ?, ?, ?, ?, ?)");
    if (!st.IsValid()) return false;
    st.BindInt64(0, v.id.GetValue());
    st.BindText(1, v.key.str());
    st.BindText(2, v.betreff.str());
    st.BindText(3, v.text.str());
    BindModified(st, 4, 5);
    return StepDone(db, st, kSqlKey, Y_VeltoNachrichtenVorlageServer::TableName);
}

// The order is a contract: ReadPost reads these eleven columns by index 0 to 10 and Store binds
// its values in the same order. Insert a column in the middle and both must be renumbered.
const char* const PostColumns =
    "PA_ID, PA_NR, PA_ART, PA_MODUL, PA_EMPFAENGER, PA_BETREFF, PA_TEXT, PA_REFERENZEN, PA_DATEI, PA_ZEIT, PA_BENUTZER";

bool ReadPost(const Y_DbStatement& st, Y_PostausgangEintrag& e)
{
    e.id = Y_ID(st.ColumnInt64(0));
    e.nr = static_cast<int>(st.ColumnInt64(1));
    e.art = Text(st, 2);
    e.modul = Text(st, 3);
    e.empfaenger = Text(st, 4);
    e.betreff = Text(st, 5);
    e.text = Text(st, 6);
    const Y_LStringW refs = Text(st, 7);
    // FromXml empties the list when it cannot read the text, so such a row is still returned,
    // without references.
    if (!refs.IsEmpty()) e.referenzen.FromXml(refs);
    e.datei = Text(st, 8);
    Y_DateTime::Parse(Text(st, 9), e.zeit);
    e.benutzer = Text(st, 10);
    return true;
}

// Reads one entry when nr points to a number, or the whole outbox in number order when nr is null.
// After false, entries may hold the rows read before the error, so use them only when the result
// is true.
bool SelectPost(Y_DataBase* db, const int* nr, std::vector<Y_PostausgangEintrag>& entries)
{
    entries.clear();
    if (!db) {
        ReportKey("YCS_ERR_WF_KEINE_DB", {});
        return false;
    }
    std::lock_guard dbLock(db->GetMutex());
    // Reading does not create the table: an outbox that was never written to is empty, not an
    // error.
    if (!db->TableExists(Y_VeltoPostausgang::TableName)) return true;
    Y_DbStatement st = db->Prepare(std::string("SELECT ") + PostColumns + " FROM " + Y_VeltoPostausgang::TableName +
                                   (nr ? " WHERE PA_NR = ?" : "") + " ORDER BY PA_NR");
    if (!st.IsValid()) return false;
    if (nr) st.BindInt64(0, *nr);
    for (;;) {
        const Y_DbStatement::StepResult r = st.Step();
        if (r == Y_DbStatement::Done) return true;
        if (r == Y_DbStatement::Error) {
            db->ReportSqlError(kSqlKey, {Y_VeltoPostausgang::TableName});
            return false;
        }
        Y_PostausgangEintrag e;
        ReadPost(st, e);
        entries.push_back(std::move(e));
    }
}

Y_LStringW CurrentUserText() { return Y_CurrentUser::Get().login; }

}  // namespace

// ---- templates ----

bool Y_VeltoNachrichtenVorlage::GetMessageItem(const Y_VeltoIdentityListe& identities, Y_VeltoMsgItem& item,
                                               Y_Error& error) const
{
    // Filled apart, so that item keeps its old content when the subject succeeds but the text has
    // an unknown mark.
    Y_VeltoMsgItem filled;
    if (!Y_TextMarkenFueller::GetVeltoMsgBetreffMitGefuelltenMarken(betreff, identities, filled.betreff, error) ||
        !Y_TextMarkenFueller::GetVeltoMsgTextMitGefuelltenMarken(text, identities, 1, filled.text, error))
        return false;
    filled.referenzen = identities;
    item = std::move(filled);
    return true;
}

Y_VeltoNachrichtenVorlageServer* YGetVeltoNachrichtenVorlageServer() { return s_vorlagen.Get(); }

std::unique_ptr<Y_DataContainerDef> Y_VeltoNachrichtenVorlageServer::CreateDataContainerDef()
{
    auto def = std::make_unique<Y_DataContainerDef>(TableName, "MsgVorlage");
    def->SetVersionNumber(TableVersion);
    def->AddYidColumnPrimaryKey("MV_ID");
    def->AddYidColumn("MV_MODUSER");
    def->AddTimestampColumn("MV_MODDATE");
    def->AddStringColumn("MV_KEY", 40);
    def->AddStringColumn("MV_BETREFF", MaxBetreffLength);
    def->AddStringColumn("MV_TEXT", MaxTextLength);
    def->AddIndex(new Y_IndexDef("YCS_MSGVORLAGE_KEY", "MV_KEY", true, true));
    return def;
}

// Makes the template table usable and must run before a statement touches it; Select and Put call
// it first. It takes the database mutex itself, which is why they lock only after it returns.
bool Y_VeltoNachrichtenVorlageServer::EnsureTable(Y_DataBase* db)
{
    if (!db) {
        ReportKey("YCS_ERR_WF_KEINE_DB", {});
        return false;
    }
    std::lock_guard dbLock(db->GetMutex());
    // Once the definition is registered with this database, later calls end here without opening a
    // transaction.
    if (db->GetDataContDef(TableName)) return true;
    // The table and its standard templates in one transaction: of two processes opening a new
    // database together, only the first writes them.
    WriteScope tx(db);
    if (!tx.IsOpen()) return false;
    // Must be asked before the definition is registered, since afterwards a new table could no
    // longer be told from an old one. Asking inside the transaction keeps the answer valid until
    // the templates are written.
    const bool existed = db->TableExists(TableName);
    auto def = CreateDataContainerDef();
    if (!db->RegisterDataContainerDef(def.get())) return false;
    if (!existed) {
        for (const StandardVorlage& s : kStandard) {
            Y_VeltoNachrichtenVorlage v;
            v.id = Y_YidFactory::GetNewYid();
            v.key = s.key;
            v.betreff = s.betreff;
            v.text = s.text;
            // Leaves without Commit, so a partly inserted standard set is not kept.
            if (!InsertVorlage(db, v)) return false;
        }
    }
    return tx.Commit();
}

// The common query behind the template getters. where is appended to the SQL as it stands, so it
// must be empty or start with a blank and carry values as "?" placeholders; bind supplies those
// values. Rows come ordered by key.
bool Y_VeltoNachrichtenVorlageServer::Select(Y_DataBase* db, const char* where,
                                             const std::function<void(Y_DbStatement&)>& bind,
                                             std::vector<Y_VeltoNachrichtenVorlage>& rows)
{
    rows.clear();
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    Y_DbStatement st = db->Prepare(std::string("SELECT MV_ID, MV_KEY, MV_BETREFF, MV_TEXT FROM ") + TableName + where +
                                   " ORDER BY MV_KEY");
    if (!st.IsValid()) return false;
    // GetAll passes no bind function; calling an empty std::function would throw.
    if (bind) bind(st);
    for (;;) {
        const Y_DbStatement::StepResult r = st.Step();
        if (r == Y_DbStatement::Done) return true;
        if (r == Y_DbStatement::Error) {
            db->ReportSqlError(kSqlKey, {TableName});
            return false;
        }
        Y_VeltoNachrichtenVorlage v;
        v.id = Y_ID(st.ColumnInt64(0));
        v.key = Text(st, 1);
        v.betreff = Text(st, 2);
        v.text = Text(st, 3);
        rows.push_back(std::move(v));
    }
}

// False covers both a failed query and an id without a row; vorlage is left untouched in either
// case.
bool Y_VeltoNachrichtenVorlageServer::GetVorlage(IWorkSpace* workSpace, const Y_ID& id, Y_VeltoNachrichtenVorlage& vorlage)
{
    std::vector<Y_VeltoNachrichtenVorlage> rows;
    if (!Select(DataBaseOf(workSpace), " WHERE MV_ID = ?", [&](Y_DbStatement& st) { st.BindInt64(0, id.GetValue()); },
                rows) ||
        rows.empty())
        return false;
    vorlage = rows.front();
    return true;
}

// Upper and lower case do not matter, so "fa_gedruckt" finds the template FA_GEDRUCKT. Put
// compares keys in the same way and replaces the matching row, which keeps spellings of one key
// from standing side by side.
bool Y_VeltoNachrichtenVorlageServer::GetVorlageByKey(IWorkSpace* workSpace, const Y_LStringW& key,
                                                      Y_VeltoNachrichtenVorlage& vorlage)
{
    std::vector<Y_VeltoNachrichtenVorlage> rows;
    if (!Select(DataBaseOf(workSpace), " WHERE MV_KEY = ? COLLATE NOCASE",
                [&](Y_DbStatement& st) { st.BindText(0, key.str()); }, rows) ||
        rows.empty())
        return false;
    vorlage = rows.front();
    return true;
}

bool Y_VeltoNachrichtenVorlageServer::GetAll(IWorkSpace* workSpace, std::vector<Y_VeltoNachrichtenVorlage>& vorlagen)
{
    return Select(DataBaseOf(workSpace), "", nullptr, vorlagen);
}

// Saves a template by key: a row with the same key is deleted and a new one inserted, both in one
// transaction, so the old template is not lost when the insert fails. Where no row matches, the
// delete does nothing and the template is simply added.
bool Y_VeltoNachrichtenVorlageServer::Put(IWorkSpace* workSpace, Y_VeltoNachrichtenVorlage& vorlage)
{
    Y_DataBase* db = DataBaseOf(workSpace);
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    WriteScope tx(db);
    if (!tx.IsOpen()) return false;
    Y_DbStatement del = db->Prepare(std::string("DELETE FROM ") + TableName + " WHERE MV_KEY = ? COLLATE NOCASE");
    if (!del.IsValid()) return false;
    del.BindText(0, vorlage.key.str());
    if (!StepDone(db, del, kSqlKey, TableName)) return false;
    // Each Put gives a new id, also when it replaces a template. An id remembered from an earlier
    // read then finds nothing, so lasting references should use the key.
    vorlage.id = Y_YidFactory::GetNewYid();
    return InsertVorlage(db, vorlage) && tx.Commit();
}

// ---- messages ----

bool Y_VeltoMsg::PrepareMessage(const Y_MsgRecipient& recipient, const Y_VeltoMsgItem& item, Y_Error& error)
{
    // A message goes to one definite receiver: a user, or an address that is valid as a mail
    // address. Other kinds of recipient are refused here and have to be resolved to one of these
    // beforehand.
    const bool concrete = recipient.GetArt() == Y_MsgRecipient::Art::User ||
                          (recipient.GetArt() == Y_MsgRecipient::Art::Address && Y_MailAddress::IsValid(recipient.GetKey()));
    // The line break test applies to user keys as well as addresses. On refusal the message keeps
    // the recipient and item it had.
    if (!concrete || recipient.GetKey().str().find_first_of("\r\n") != std::string::npos) {
        error.AddTailErrKey("YCS_ERR_MSG_EMPFAENGER_UNGUELTIG", {recipient.ToText()});
        return false;
    }
    m_recipient = recipient;
    m_item = item;
    return true;
}

// ---- outbox ----

std::unique_ptr<Y_DataContainerDef> Y_VeltoPostausgang::CreateDataContainerDef()
{
    auto def = std::make_unique<Y_DataContainerDef>(TableName, "Postausgang");
    def->SetVersionNumber(TableVersion);
    def->AddYidColumnPrimaryKey("PA_ID");
    def->AddYidColumn("PA_MODUSER");
    def->AddTimestampColumn("PA_MODDATE");
    def->AddIntColumn("PA_NR");
    def->AddStringColumn("PA_ART", 10);
    def->AddStringColumn("PA_MODUL", 40);
    def->AddStringColumn("PA_EMPFAENGER", 2000);
    def->AddStringColumn("PA_BETREFF", 1000);
    def->AddStringColumn("PA_TEXT", 100000);
    // References and file may be null because Store writes null for an empty list or path; Text
    // and ReadPost turn that back into empty values.
    def->AddStringColumn("PA_REFERENZEN", 100000)->SetAllowsNull(true);
    def->AddStringColumn("PA_DATEI", 1000)->SetAllowsNull(true);
    def->AddTimestampColumn("PA_ZEIT");
    def->AddStringColumn("PA_BENUTZER", 80);
    def->AddIndex(new Y_IndexDef("YCS_POSTAUSGANG_NR", "PA_NR", true, true));
    return def;
}

bool Y_VeltoPostausgang::EnsureTable(Y_DataBase* db) { return EnsureRegistered(db, TableName, &CreateDataContainerDef); }

// Writes the entry as a new outbox row. Number, id, time and user are set here, and whatever the
// caller had in those fields is ignored. They are copied back into entry only after the commit, so
// a failed call leaves entry as it was.
bool Y_VeltoPostausgang::Store(Y_DataBase* db, Y_PostausgangEintrag& entry)
{
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    WriteScope tx(db);
    if (!tx.IsOpen()) return false;
    int nr = 1;
    // Drawn inside the same transaction as the insert, so that two writers cannot be given the
    // same number.
    if (!NextNumber(db, TableName, "PA_NR", kSqlKey, nr)) return false;
    const Y_ID id = Y_YidFactory::GetNewYid();
    const Y_DateTime now = Y_RuntimeClock::Now();
    // The eleven columns of PostColumns plus user and date of the change make thirteen
    // placeholders, bound as 0 to 12.
    Y_DbStatement st = db->Prepare(std::string("INSERT INTO ") + TableName + " (" + PostColumns +
                                   ", PA_MODUSER, PA_MODDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!st.IsValid()) return false;
    st.BindInt64(0, id.GetValue());
    st.BindInt64(1, nr);
    st.BindText(2, entry.art.str());
    st.BindText(3, entry.modul.str());
    st.BindText(4, entry.empfaenger.str());
    st.BindText(5, entry.betreff.str());
    st.BindText(6, entry.text.str());
    if (entry.referenzen.IsEmpty()) st.BindNull(7);
    else st.BindText(7, entry.referenzen.ToXml().str());
    if (entry.datei.IsEmpty()) st.BindNull(8);
    else st.BindText(8, entry.datei.str());
    X_DateTime zeit;
    zeit.Set(now);
    st.BindValue(9, zeit, Y_ColumnType::Timestamp);
    st.BindText(10, CurrentUserText().str());
    BindModified(st, 11, 12);
    if (!StepDone(db, st, kSqlKey, TableName) || !tx.Commit()) return false;
    entry.id = id;
    entry.nr = nr;
    entry.zeit = now;
    entry.benutzer = CurrentUserText();
    return true;
}

bool Y_VeltoPostausgang::Read(Y_DataBase* db, std::vector<Y_PostausgangEintrag>& entries)
{
    return SelectPost(db, nullptr, entries);
}

// The result tells whether the query worked, found whether the number exists: an unknown number
// gives true with found false and leaves entry alone.
bool Y_VeltoPostausgang::ReadOne(Y_DataBase* db, int nr, Y_PostausgangEintrag& entry, bool& found)
{
    std::vector<Y_PostausgangEintrag> rows;
    found = false;
    if (!SelectPost(db, &nr, rows)) return false;
    if (rows.empty()) return true;
    entry = std::move(rows.front());
    found = true;
    return true;
}

bool Y_VeltoPostausgang::StoreMessage(IWorkSpace* workSpace, const Y_LStringW& modul, const Y_VeltoMsg& message,
                                      Y_Error& error)
{
    Y_PostausgangEintrag e;
    e.art = message.GetArt();
    e.modul = modul;
    e.empfaenger = message.GetRecipient().ToText();
    e.betreff = message.GetItem().betreff;
    e.text = message.GetItem().text;
    e.referenzen = message.GetItem().referenzen;
    // Store has no error parameter. The cookie is built on the caller's error and has to stay in
    // scope while Store runs.
    Y_ErrorHandlerCookie cookie(error);
    return Store(DataBaseOf(workSpace), e);
}

// Checks recipients, sender and database first, so nothing is written when one of them is
// unusable. Then the mail file is written, and last the outbox row, which needs the path of that
// file.
bool Y_VeltoPostausgang::SendEmail(IWorkSpace* workSpace, const Y_LStringW& modul, const Y_LStringW& recipients,
                                   const Y_LStringW& betreff, const Y_LStringW& text, const Anhang* anhang,
                                   const Y_VeltoIdentityListe& referenzen, Y_Error& error)
{
    Y_EmailMessage mail;
    if (!Y_MailAddress::ParseList(recipients, mail.to, error)) return false;
    Y_LStringW from = YGetSettings()->GetSystemSetting()->GetValue(kMailFromSetting);
    if (from.IsEmpty()) from = kDefaultMailFrom;
    std::vector<Y_MailAddress::Entry> sender;
    // The setting is parsed as a list like the recipients, but a mail needs exactly one sender:
    // none or two are refused just like an unreadable text.
    if (!Y_MailAddress::ParseList(from, sender, error) || sender.size() != 1) {
        error.AddTailErrKey("YCS_ERR_MAIL_ABSENDER", {from});
        return false;
    }
    Y_DataBase* db = DataBaseOf(workSpace);
    // Checked here although Store would refuse null too, because the folder for the mail file is
    // derived from the database path before that.
    if (!db) {
        error.AddTailErrKey("YCS_ERR_WF_KEINE_DB", {});
        return false;
    }
    mail.from = sender.front();
    mail.subject = betreff;
    mail.text = text;
    mail.date = Y_RuntimeClock::Now();
    const Y_Guid guid = Y_Guid::Generate();
    const std::string& fromAddress = sender.front().address.str();
    // The message id is the new guid followed by the sender address from its last "@" on. The
    // address must contain one, as substr throws when rfind finds nothing. The same guid names the
    // file, so file and mail can be matched.
    mail.messageId = guid.ToString() + fromAddress.substr(fromAddress.rfind('@'));
    // anhang may be null; the mail then goes out without an attachment.
    if (anhang) {
        mail.attachmentName = anhang->name;
        mail.attachmentType = anhang->type;
        mail.attachment = anhang->bytes;
    }
    Y_LStringW path;
    if (!Y_EmailOutbox::Write(Y_EmailOutbox::FolderFor(db->GetPath()), guid.ToString() + ".eml", mail, path, error))
        return false;
    Y_PostausgangEintrag e;
    e.art = "EMAIL";
    e.modul = modul;
    Y_LStringW to;
    // Stores the parsed addresses, not the text passed in: two recipients become "A, B", with no
    // separator before the first.
    for (const Y_MailAddress::Entry& t : mail.to) to += (to.IsEmpty() ? "" : ", ") + t.address;
    e.empfaenger = to;
    e.betreff = betreff;
    e.text = text;
    e.referenzen = referenzen;
    e.datei = path;
    Y_ErrorHandlerCookie cookie(error);
    return Store(db, e);
}
