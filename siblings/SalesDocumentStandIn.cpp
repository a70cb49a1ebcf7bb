/*
 * Keeps sales documents, their positions and their dates in three database tables and serves them
 * as exchange data. A request enters at Answer, which routes it by service name to a handler; the
 * handler checks the request, calls the find and write methods of the class and builds the reply.
 * Reads and writes first make sure that the schema exists, through Readable or Init. Writes of
 * several statements run in a WriteTransaction, which holds the database lock and rolls back on an
 * early return. Column lists, binds and reads share one column order and have to change together.
 */
#include "siblings/SalesDocumentStandIn.h"

#include <algorithm>
#include <sstream>

#include "YCAS32U.h"
#include "YDI32U.h"

namespace {

// Ready runs these in order, so a table has to come before its indexes. IF NOT EXISTS leaves
// existing tables as they are, which also means that a column added here does not reach a table
// created earlier. The unique index allows a number once per kind, the kind compared without case;
// the same number under another kind is fine. SetTermine relies on the primary key of YPM_TERMIN
// for its conflict clause.
const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS YPM_BELEG ("
    " YPB_ID INTEGER PRIMARY KEY, YPB_BELEGNR TEXT NOT NULL, YPB_BELEGART TEXT NOT NULL,"
    " YPB_VORGANGNR TEXT NOT NULL, YPB_URBELEGNR TEXT NOT NULL, YPB_BEZEICHNUNG TEXT NOT NULL,"
    " YPB_GPNUMMER TEXT NOT NULL,"
    " YPB_ANREDE TEXT NOT NULL, YPB_VORNAME TEXT NOT NULL, YPB_NAME TEXT NOT NULL, YPB_STRASSE TEXT NOT NULL,"
    " YPB_PLZ TEXT NOT NULL, YPB_ORT TEXT NOT NULL, YPB_LAND_ISO TEXT NOT NULL, YPB_TELEFON TEXT NOT NULL,"
    " YPB_EMAIL TEXT NOT NULL,"
    " YPB_L_ANREDE TEXT NOT NULL, YPB_L_VORNAME TEXT NOT NULL, YPB_L_NAME TEXT NOT NULL, YPB_L_STRASSE TEXT NOT NULL,"
    " YPB_L_PLZ TEXT NOT NULL, YPB_L_ORT TEXT NOT NULL, YPB_L_LAND_ISO TEXT NOT NULL, YPB_L_TELEFON TEXT NOT NULL,"
    " YPB_L_EMAIL TEXT NOT NULL,"
    " YPB_TOUR TEXT NOT NULL, YPB_FERTIGSTATUS TEXT NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS YPM_BELEG_NR ON YPM_BELEG (YPB_BELEGART COLLATE NOCASE, YPB_BELEGNR)",
    "CREATE TABLE IF NOT EXISTS YPM_POSITION ("
    " YPP_ID INTEGER PRIMARY KEY, YPP_BELEG_ID INTEGER NOT NULL, YPP_RANG INTEGER NOT NULL,"
    " YPP_POSNUMMER TEXT NOT NULL, YPP_POSNR_ARCH TEXT NOT NULL, YPP_POSTYPE TEXT NOT NULL,"
    " YPP_STUECK INTEGER NOT NULL, YPP_MENGE TEXT NOT NULL, YPP_NUMMER TEXT NOT NULL,"
    " YPP_NUMMERINTERN TEXT NOT NULL, YPP_KURZBEZ TEXT NOT NULL, YPP_TEXT TEXT NOT NULL, YPP_SORTKZ TEXT NOT NULL,"
    " YPP_WARENGRUPPE TEXT NOT NULL, YPP_TECHNIKKEY TEXT NOT NULL, YPP_TTECKEY TEXT NOT NULL,"
    " YPP_BREITE INTEGER NOT NULL, YPP_HOEHE INTEGER NOT NULL, YPP_BAUNUMMERN TEXT NOT NULL,"
    " YPP_FERTIG INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS YPM_BELEG_NUMMER ON YPM_BELEG (YPB_BELEGNR)",
    "CREATE INDEX IF NOT EXISTS YPM_POSITION_BELEG ON YPM_POSITION (YPP_BELEG_ID, YPP_RANG)",
    "CREATE TABLE IF NOT EXISTS YPM_TERMIN ("
    " YPT_BELEG_ID INTEGER NOT NULL, YPT_ART TEXT NOT NULL, YPT_START TEXT NOT NULL, YPT_END TEXT NOT NULL,"
    " YPT_BEMERKUNG TEXT NOT NULL, YPT_STATUS INTEGER NOT NULL, PRIMARY KEY (YPT_BELEG_ID, YPT_ART))",
};
const char* const Tables[] = {"YPM_BELEG", "YPM_POSITION", "YPM_TERMIN"};

// The order is fixed: AddBeleg binds and ReadBeleg reads by index. The first address takes the
// columns 7 to 15, the delivery address 16 to 24, then follow the tour at 25 and the status at 26.
// A column put in between shifts all indexes after it.
const char* const BelegColumns =
    "YPB_ID, YPB_BELEGNR, YPB_BELEGART, YPB_VORGANGNR, YPB_URBELEGNR, YPB_BEZEICHNUNG, YPB_GPNUMMER,"
    " YPB_ANREDE, YPB_VORNAME, YPB_NAME, YPB_STRASSE, YPB_PLZ, YPB_ORT, YPB_LAND_ISO, YPB_TELEFON, YPB_EMAIL,"
    " YPB_L_ANREDE, YPB_L_VORNAME, YPB_L_NAME, YPB_L_STRASSE, YPB_L_PLZ, YPB_L_ORT, YPB_L_LAND_ISO, YPB_L_TELEFON,"
    " YPB_L_EMAIL, YPB_TOUR, YPB_FERTIGSTATUS";
// Must equal the number of names above: 7 leading columns, two addresses of 9 and 2 trailing
// columns give 27. It sets the number of placeholders in the insert and the index at which
// ReadBelege finds the date columns.
constexpr int BelegColumnCount = 27;

// WritePosition splits this text at the commas to build its update list, so it has to stay a plain
// list of names; an expression with a comma in it would be torn apart. The order has to match the
// binds in WritePosition and the offsets in ReadPosition.
const char* const PositionColumns =
    "YPP_ID, YPP_BELEG_ID, YPP_RANG, YPP_POSNUMMER, YPP_POSNR_ARCH, YPP_POSTYPE, YPP_STUECK, YPP_MENGE, YPP_NUMMER,"
    " YPP_NUMMERINTERN, YPP_KURZBEZ, YPP_TEXT, YPP_SORTKZ, YPP_WARENGRUPPE, YPP_TECHNIKKEY, YPP_TTECKEY,"
    " YPP_BREITE, YPP_HOEHE, YPP_BAUNUMMERN, YPP_FERTIG";
// Must equal the number of names above, or the insert has more or fewer values than columns and
// cannot be prepared.
constexpr int PositionColumnCount = 20;

// Gives "?, ?, ?" for 3 and an empty text for 0.
std::string Placeholders(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s;
}

// The ids of a chunk (see YdiForIdChunks) from parameter 0 on, the last repeated into the spare slots.
void BindIdChunk(Y_DbStatement& st, const Y_Yid_Array& ids, int first, int n, int slots)
{
    // Past the last id of the chunk the index stays at n - 1: with first 0, n 3 and slots 5 the
    // ids at 0, 1, 2, 2, 2 are bound. Every placeholder gets a value this way, and a repeated id
    // does not change what IN matches. n has to be at least 1, since the index would otherwise
    // fall before first.
    for (int i = 0; i < slots; ++i) st.BindInt64(i, ids.GetAt(first + std::min(i, n - 1)).GetValue());
}

Y_LStringW Text(const Y_DbStatement& st, int i) { return Y_LStringW(st.ColumnText(i)); }
int Int(const Y_DbStatement& st, int i) { return static_cast<int>(st.ColumnInt64(i)); }

// Construction numbers travel as one text, one number a line.
std::string JoinLines(const std::vector<Y_LStringW>& lines)
{
    std::string s;
    for (const Y_LStringW& l : lines) {
        if (!s.empty()) s += '\n';
        s += l.str();
    }
    return s;
}

// Takes the text of JoinLines apart again: "12\n13" gives two entries. An empty text gives none,
// because the first getline already fails, so a position without construction numbers reads back
// with an empty list.
std::vector<Y_LStringW> SplitLines(const std::string& text)
{
    std::vector<Y_LStringW> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.emplace_back(line);
    return lines;
}

// Binds the values in order from parameter 0.
class Binder {
public:
    explicit Binder(Y_DbStatement& st) : m_st(st) {}
    // Returns the binder itself, so that calls chain: bind(a)(b) fills the parameters 0 and 1. The
    // counter only moves forward; a value left out shifts all later ones by one place.
    Binder& operator()(const Y_LStringW& s) { m_st.BindText(m_i++, s.str()); return *this; }
    Binder& operator()(std::int64_t v) { m_st.BindInt64(m_i++, v); return *this; }
    Binder& operator()(Y_ID id) { return (*this)(id.GetValue()); }
    // Binds nine parameters in the order of the address columns. ReadAddress lists the same fields
    // in the same order; as all are text, a difference between the two would swap fields without
    // an error.
    void Address(const Ypm_Anschrift& a)
    {
        (*this)(a.anrede)(a.vorname)(a.name)(a.strasse)(a.plz)(a.ort)(a.landIso)(a.telefon)(a.email);
    }
private:
    // Held by reference, so the statement has to outlive the binder.
    Y_DbStatement& m_st;
    int m_i = 0;
};

// Reads nine text columns in a row. The index is a copy, so the caller's own value does not move;
// ReadBeleg passes 7 and 16.
Ypm_Anschrift ReadAddress(const Y_DbStatement& st, int first)
{
    Ypm_Anschrift a;
    Y_LStringW* fields[] = {&a.anrede, &a.vorname, &a.name, &a.strasse, &a.plz, &a.ort, &a.landIso, &a.telefon, &a.email};
    for (Y_LStringW* f : fields) *f = Text(st, first++);
    return a;
}

// Expects a row that begins with BelegColumns. The dates are not filled here, since they are
// spread over several rows; ReadBelege adds them.
Ypm_Beleg ReadBeleg(const Y_DbStatement& st)
{
    Ypm_Beleg b;
    b.id = Y_ID(st.ColumnInt64(0));
    b.belegNr = Text(st, 1);
    b.belegArt = Text(st, 2);
    b.vorgangNr = Text(st, 3);
    b.urBelegNr = Text(st, 4);
    b.bezeichnung = Text(st, 5);
    b.gpNummer = Text(st, 6);
    b.anschrift = ReadAddress(st, 7);
    b.lieferAnschrift = ReadAddress(st, 16);
    b.tour = Text(st, 25);
    b.fertigStatus = Text(st, 26);
    return b;
}

// The position columns from column first on.
Ypm_Position ReadPosition(const Y_DbStatement& st, int first = 0)
{
    Ypm_Position p;
    // The offset is 0 in a query of positions alone and 32 in the joined query of ReadBelege,
    // where 27 document columns and 5 date columns come first.
    p.id = Y_ID(st.ColumnInt64(first + 0));
    p.belegId = Y_ID(st.ColumnInt64(first + 1));
    p.rang = Int(st, first + 2);
    p.posNummer = Text(st, first + 3);
    p.posNrArchitekt = Text(st, first + 4);
    p.posType = Text(st, first + 5);
    p.stueck = Int(st, first + 6);
    p.menge = Text(st, first + 7);
    p.nummer = Text(st, first + 8);
    p.nummerIntern = Text(st, first + 9);
    p.kurzBez = Text(st, first + 10);
    p.text = Text(st, first + 11);
    p.sortKz = Text(st, first + 12);
    p.warenGruppe = Text(st, first + 13);
    p.technikKey = Text(st, first + 14);
    p.tTecKey = Text(st, first + 15);
    p.breite = Int(st, first + 16);
    p.hoehe = Int(st, first + 17);
    p.bauNummern = SplitLines(st.ColumnText(first + 18));
    p.fertig = st.ColumnInt64(first + 19) != 0;
    return p;
}

// Adds a text value unless the text is empty (the module leaves unset optional values out).
void AddOptional(Y_ExchangeItemClass& item, const char* key, const Y_LStringW& value)
{
    if (!value.IsEmpty()) item.AddStringValue(key, value);
}

// Empty fields are left out, but the address item and its contact list are added even when nothing
// is set. Phone and mail are no fields of the item; they travel as contacts.
void AddAddress(Y_ExchangeItemClass& parent, const char* name, const Ypm_Anschrift& a)
{
    Y_ExchangeItemClass* item = parent.AddClass(name);
    const std::pair<const char*, const Y_LStringW*> values[] = {
        {"anrede", &a.anrede}, {"vorname", &a.vorname}, {"name", &a.name}, {"strasse", &a.strasse},
        {"plz", &a.plz},       {"ort", &a.ort},         {"land_iso", &a.landIso}};
    for (const auto& [key, value] : values) AddOptional(*item, key, *value);
    Y_ExchangeItemSequence* contacts = item->AddSequence("itkontaktliste");
    int rank = 0;
    auto contact = [&](const char* kind, const Y_LStringW& value) {
        if (value.IsEmpty()) return;
        Y_ItKontakt k;
        k.SetVerbindungsArt(kind);
        // The rank rises only for a contact that is really added: phone and mail get 1 and 2, a
        // mail address without a phone gets 1.
        k.SetRang(++rank);
        k.SetWert(value);
        k.ToExchangeItem(contacts->AddItem(std::make_unique<Y_ExchangeItemClass>("itkontakt")));
    };
    contact(Y_AtVerbindungsArt::KeyPhone, a.telefon);
    contact(Y_AtVerbindungsArt::KeyEMail, a.email);
}

// An absent, null or differently typed value fails with the same error, which names the key. An
// empty string passes, and out is written only on success.
bool ReadRequestText(const Y_ExchangeItemClass& request, const char* key, Y_LStringW& out, Y_Error& error)
{
    const Y_ExchangeValue* v = request.GetItemValueNotNull(key);
    if (!v || !v->HasKind(X_TypeKind::String)) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {key});
        return false;
    }
    out = v->GetStringValue();
    return true;
}

}  // namespace

// The cast gives null when db is null or of another class. Construction succeeds all the same; the
// first use then fails in Ready with KeyNoDataBase.
Y_SalesDocumentStandIn::Y_SalesDocumentStandIn(IDataBase* db)
    : Y_ScriptedServiceProvider(ModuleKey), m_db(dynamic_cast<Y_DataBase*>(db))
{
}

// The lock is taken before Ready looks at m_ready, so two threads cannot both run the schema. The
// null check has to come first, because the mutex belongs to the database; without one Ready only
// reports the error. A thread that already holds the lock may call this again, as happens when
// AddBeleg calls ReplacePositionen, since the mutex is recursive.
bool Y_SalesDocumentStandIn::Init(Y_Error& error)
{
    if (!m_db) return Ready(error);
    std::lock_guard dbLock(m_db->GetMutex());
    return Ready(error);
}

// Lets the const readers create the schema on first use, hence the const_cast. The error is
// dropped and readers answer false with an empty result, so to their callers a database that
// cannot be prepared looks like one without documents.
bool Y_SalesDocumentStandIn::Readable() const
{
    Y_Error ignored;
    return const_cast<Y_SalesDocumentStandIn*>(this)->Init(ignored);
}

// Expects the caller to hold the database lock. m_ready is set only after all statements have
// worked, so a failed run is tried again at the next call, and the IF NOT EXISTS clauses let it
// pass over what was already created.
bool Y_SalesDocumentStandIn::Ready(Y_Error& error)
{
    if (m_ready) return true;
    if (!m_db || !m_db->IsOpen()) {
        error.AddTailErrKey(KeyNoDataBase, {ModuleKey});
        return false;
    }
    for (const char* sql : Schema) {
        if (!m_db->Execute(sql)) {
            error.AddTailErrKey(KeySql, {m_db->GetLastSqlMessage()});
            return false;
        }
    }
    for (const char* table : Tables) {
        int version = 0;
        // Version 1 is written only when GetTableVersion returns false; a version found in the
        // database is left alone.
        if (!m_db->GetTableVersion(table, version)) m_db->SetTableVersion(table, 1);
    }
    m_ready = true;
    return true;
}

namespace {

// A write in one transaction of the database: rolled back unless committed.
class WriteTransaction {
public:
    // Members are initialised in the order of their declaration, so the lock is held before the
    // transaction begins. Transactions nest on one thread: that of AddBeleg is still open when
    // ReplacePositionen starts its own, so the mutex has to be recursive and BeginTransaction has
    // to accept a nested begin.
    explicit WriteTransaction(Y_DataBase& db) : m_db(db), m_lock(db.GetMutex()), m_open(db.BeginTransaction()) {}
    ~WriteTransaction()
    {
        // Covers each early return of a writer, which can simply return false. The lock is a
        // member and is released only after this body, so the rollback still runs under it.
        if (m_open) m_db.RollbackTransaction();
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    bool IsOpen(Y_Error& error) const { return m_open || Failed(error); }
    bool Commit(Y_Error& error)
    {
        if (!m_open) return Failed(error);
        // Cleared before the attempt, so that the destructor does not roll back after a commit.
        m_open = false;
        return m_db.CommitTransaction() || Failed(error);
    }
private:
    bool Failed(Y_Error& error) const
    {
        error.AddTailErrKey(Y_SalesDocumentStandIn::KeySql, {m_db.GetLastSqlMessage()});
        return false;
    }
    Y_DataBase& m_db;
    std::lock_guard<std::recursive_mutex> m_lock;
    bool m_open;
};

// One step carries out a write statement. A statement that could not be prepared ends in the same
// error, which is why callers skip only the binding for an invalid one and still come here.
bool Run(Y_DataBase& db, Y_DbStatement& st, Y_Error& error)
{
    if (st.IsValid() && st.Step() != Y_DbStatement::Error) return true;
    error.AddTailErrKey(Y_SalesDocumentStandIn::KeySql, {db.GetLastSqlMessage()});
    return false;
}

// For statements whose single parameter is an id, such as the deletes by document.
bool RunSql(Y_DataBase& db, const std::string& sql, std::int64_t id, Y_Error& error)
{
    Y_DbStatement st = db.Prepare(sql);
    if (st.IsValid()) st.BindInt64(0, id);
    return Run(db, st, error);
}

}  // namespace

// Document, dates and positions are written in one transaction, so a failure in one of them leaves
// nothing stored. Ids made here and the positions' new ranks are written back into the arguments,
// and stay there even if the write fails later. A second document of the same number and kind is
// stopped by the unique index and reported as an SQL error.
bool Y_SalesDocumentStandIn::AddBeleg(Ypm_Beleg& beleg, std::vector<Ypm_Position>& positionen, Y_Error& error)
{
    if (!Init(error)) return false;
    // An id set by the caller is kept; only a document without one gets a new id, which the dates
    // and positions below then refer to.
    if (!beleg.id.IsValid()) beleg.id = Y_YidFactory::GetNewYid();
    WriteTransaction tx(*m_db);
    if (!tx.IsOpen(error)) return false;
    Y_DbStatement st = m_db->Prepare(std::string("INSERT INTO YPM_BELEG (") + BelegColumns + ") VALUES (" +
                                     Placeholders(BelegColumnCount) + ")");
    if (st.IsValid()) {
        Binder bind(st);
        bind(beleg.id)(beleg.belegNr)(beleg.belegArt)(beleg.vorgangNr)(beleg.urBelegNr)(beleg.bezeichnung)(beleg.gpNummer);
        bind.Address(beleg.anschrift);
        bind.Address(beleg.lieferAnschrift);
        bind(beleg.tour)(beleg.fertigStatus);
    }
    if (!Run(*m_db, st, error) || !SetTermine(beleg.id, beleg.termine, error)) return false;
    if (!ReplacePositionen(beleg.id, positionen, error)) return false;
    return tx.Commit(error);
}

// Overwrites all columns except the id, and the dates; the positions stay untouched. Here the id
// is bound last, for the WHERE, whereas AddBeleg binds it first.
bool Y_SalesDocumentStandIn::UpdateBeleg(const Ypm_Beleg& beleg, Y_Error& error)
{
    if (!Init(error)) return false;
    WriteTransaction tx(*m_db);
    if (!tx.IsOpen(error)) return false;
    Y_DbStatement st = m_db->Prepare(
        "UPDATE YPM_BELEG SET YPB_BELEGNR = ?, YPB_BELEGART = ?, YPB_VORGANGNR = ?, YPB_URBELEGNR = ?,"
        " YPB_BEZEICHNUNG = ?, YPB_GPNUMMER = ?,"
        " YPB_ANREDE = ?, YPB_VORNAME = ?, YPB_NAME = ?, YPB_STRASSE = ?, YPB_PLZ = ?, YPB_ORT = ?, YPB_LAND_ISO = ?,"
        " YPB_TELEFON = ?, YPB_EMAIL = ?,"
        " YPB_L_ANREDE = ?, YPB_L_VORNAME = ?, YPB_L_NAME = ?, YPB_L_STRASSE = ?, YPB_L_PLZ = ?, YPB_L_ORT = ?,"
        " YPB_L_LAND_ISO = ?, YPB_L_TELEFON = ?, YPB_L_EMAIL = ?,"
        " YPB_TOUR = ?, YPB_FERTIGSTATUS = ? WHERE YPB_ID = ?");
    if (st.IsValid()) {
        Binder bind(st);
        bind(beleg.belegNr)(beleg.belegArt)(beleg.vorgangNr)(beleg.urBelegNr)(beleg.bezeichnung)(beleg.gpNummer);
        bind.Address(beleg.anschrift);
        bind.Address(beleg.lieferAnschrift);
        bind(beleg.tour)(beleg.fertigStatus)(beleg.id);
    }
    if (!Run(*m_db, st, error)) return false;
    // An UPDATE that matches no row is no SQL error, so the number of changed rows is what reveals
    // an unknown id. It has to be asked right after the update, before the delete below runs as
    // the next statement.
    if (m_db->GetChanges() != 1) {
        error.AddTailErrKey(KeyBelegNotFound, {beleg.belegArt, beleg.belegNr});
        return false;
    }
    // The date list is the document's whole list: kinds it no longer holds go.
    if (!RunSql(*m_db, "DELETE FROM YPM_TERMIN WHERE YPT_BELEG_ID = ?", beleg.id.GetValue(), error) ||
        !SetTermine(beleg.id, beleg.termine, error))
        return false;
    return tx.Commit(error);
}

// The list takes the place of all stored positions of the document: one that is missing from it is
// gone, and an empty list leaves none. Ranks are given anew from 0 in list order, whatever the
// positions held before, and GetPositionen sorts by them.
bool Y_SalesDocumentStandIn::ReplacePositionen(Y_ID belegId, std::vector<Ypm_Position>& positionen, Y_Error& error)
{
    if (!Init(error)) return false;
    WriteTransaction tx(*m_db);
    if (!tx.IsOpen(error)) return false;
    if (!RunSql(*m_db, "DELETE FROM YPM_POSITION WHERE YPP_BELEG_ID = ?", belegId.GetValue(), error)) return false;
    int rank = 0;
    for (Ypm_Position& p : positionen) {
        // Ids already set are kept, so a position that was read, changed and passed back stays the
        // same position for those who refer to it by id.
        if (!p.id.IsValid()) p.id = Y_YidFactory::GetNewYid();
        p.belegId = belegId;
        p.rang = rank++;
        if (!WritePosition(p, error)) return false;
    }
    return tx.Commit(error);
}

// Inserts the position, or overwrites all its other columns when the id is already stored. After
// the delete in ReplacePositionen such an id belongs to another document, whose position then
// moves to this one, or to an earlier entry of the same list, which is replaced. Runs inside the
// caller's transaction.
bool Y_SalesDocumentStandIn::WritePosition(const Ypm_Position& p, Y_Error& error)
{
    // A position written again replaces the stored one (the same id).
    static const std::string sql = [] {
        // Runs once, at the first call, as the text does not change. From "YPP_ID, YPP_BELEG_ID,
        // YPP_RANG" it makes "YPP_BELEG_ID = excluded.YPP_BELEG_ID, YPP_RANG = excluded.YPP_RANG".
        // The id is the conflict key and stays out; excluded stands for the row that was to be
        // inserted.
        std::string set;
        std::istringstream names(PositionColumns);
        for (std::string name; std::getline(names, name, ',');) {
            // The split leaves the blank after each comma at the front of the next name; it is cut
            // before the name is compared and used.
            name.erase(0, name.find_first_not_of(' '));
            if (name == "YPP_ID") continue;
            set += (set.empty() ? "" : ", ") + name + " = excluded." + name;
        }
        return std::string("INSERT INTO YPM_POSITION (") + PositionColumns + ") VALUES (" + Placeholders(PositionColumnCount) +
               ") ON CONFLICT (YPP_ID) DO UPDATE SET " + set;
    }();
    Y_DbStatement st = m_db->Prepare(sql);
    if (st.IsValid()) {
        Binder bind(st);
        // The values follow PositionColumns, 7, 9 and 4 of them in the three statements, 20 in
        // all. The braces widen an int to std::int64_t, so that it goes to the integer overload of
        // the binder.
        bind(p.id)(p.belegId)(std::int64_t{p.rang})(p.posNummer)(p.posNrArchitekt)(p.posType)(std::int64_t{p.stueck});
        bind(p.menge)(p.nummer)(p.nummerIntern)(p.kurzBez)(p.text)(p.sortKz)(p.warenGruppe)(p.technikKey)(p.tTecKey);
        bind(std::int64_t{p.breite})(std::int64_t{p.hoehe})(Y_LStringW(JoinLines(p.bauNummern)))(std::int64_t{p.fertig ? 1 : 0});
    }
    return Run(*m_db, st, error);
}

// The schema declares no foreign keys, so nothing disappears by itself with the document: each
// dependent table needs its own delete, and a new one has to be added to this list. An id that is
// not stored deletes nothing and still succeeds.
bool Y_SalesDocumentStandIn::DeleteBeleg(Y_ID belegId, Y_Error& error)
{
    if (!Init(error)) return false;
    WriteTransaction tx(*m_db);
    if (!tx.IsOpen(error)) return false;
    for (const char* sql : {"DELETE FROM YPM_POSITION WHERE YPP_BELEG_ID = ?", "DELETE FROM YPM_TERMIN WHERE YPT_BELEG_ID = ?",
                            "DELETE FROM YPM_BELEG WHERE YPB_ID = ?"})
        if (!RunSql(*m_db, sql, belegId.GetValue(), error)) return false;
    return tx.Commit(error);
}

// Opens no transaction itself and relies on that of its caller. It deletes nothing either:
// UpdateBeleg clears the rows first because its list is the whole, while the service for changed
// dates sends just some kinds and needs the rest to stay.
bool Y_SalesDocumentStandIn::SetTermine(Y_ID belegId, const Y_BelegTerminListe& termine, Y_Error& error)
{
    // Only the kinds the list holds are written; the others keep their dates.
    for (int i = 0; i < Y_BelegTerminListe::KindCount; ++i) {
        const auto kind = static_cast<Y_TerminArt>(i);
        if (!termine.Contains(kind)) continue;
        const Y_Termin t = termine.Get(kind);
        Y_DbStatement st = m_db->Prepare(
            "INSERT INTO YPM_TERMIN (YPT_BELEG_ID, YPT_ART, YPT_START, YPT_END, YPT_BEMERKUNG, YPT_STATUS)"
            " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (YPT_BELEG_ID, YPT_ART) DO UPDATE SET YPT_START = excluded.YPT_START,"
            " YPT_END = excluded.YPT_END, YPT_BEMERKUNG = excluded.YPT_BEMERKUNG, YPT_STATUS = excluded.YPT_STATUS");
        // The kind is stored by its key text and not by its number, so stored rows do not depend
        // on the order of the enumeration. Dates are stored as ISO text; ReadBelege turns both
        // back.
        if (st.IsValid())
            Binder{st}(belegId)(Y_LStringW(Y_BelegTerminListe::GetTerminArtKey(kind)))(t.GetStartDatum().ToISO())(
                t.GetEndDatum().ToISO())(t.GetBemerkung())(std::int64_t{t.GetState()});
        if (!Run(*m_db, st, error)) return false;
    }
    return true;
}

// The status and, for a reset, the finished marks of the positions change together or not at all.
// Other states leave the marks as they are. An id without a row changes nothing and still
// succeeds.
bool Y_SalesDocumentStandIn::SetBelegStatus(Y_ID belegId, const Y_LStringW& status, Y_Error& error)
{
    if (!Init(error)) return false;
    WriteTransaction tx(*m_db);
    if (!tx.IsOpen(error)) return false;
    Y_DbStatement st = m_db->Prepare("UPDATE YPM_BELEG SET YPB_FERTIGSTATUS = ? WHERE YPB_ID = ?");
    if (st.IsValid()) Binder{st}(status)(belegId);
    if (!Run(*m_db, st, error)) return false;
    // A document taken back from production starts over: none of its positions counts as finished.
    if (status == StatusZurueckgesetzt &&
        !RunSql(*m_db, "UPDATE YPM_POSITION SET YPP_FERTIG = 0 WHERE YPP_BELEG_ID = ?", belegId.GetValue(), error))
        return false;
    return tx.Commit(error);
}

// A single statement needs no transaction around it, so only the lock is taken. It is held until
// Run has fetched the SQL message, which therefore belongs to this statement.
bool Y_SalesDocumentStandIn::SetTour(Y_ID belegId, const Y_LStringW& tour, Y_Error& error)
{
    if (!Init(error)) return false;
    std::lock_guard lock(m_db->GetMutex());
    Y_DbStatement st = m_db->Prepare("UPDATE YPM_BELEG SET YPB_TOUR = ? WHERE YPB_ID = ?");
    if (st.IsValid()) Binder{st}(tour)(belegId);
    return Run(*m_db, st, error);
}

// All positions are marked in one transaction, so an SQL error at one of them undoes those before
// it. An id that is not stored matches no row and is passed over without an error. The status of
// the document is not touched.
bool Y_SalesDocumentStandIn::SetPositionenFertig(const Y_Yid_Array& ids, bool fertig, Y_Error& error)
{
    if (!Init(error)) return false;
    WriteTransaction tx(*m_db);
    if (!tx.IsOpen(error)) return false;
    for (Y_ID id : ids) {
        Y_DbStatement st = m_db->Prepare("UPDATE YPM_POSITION SET YPP_FERTIG = ? WHERE YPP_ID = ?");
        if (st.IsValid()) Binder{st}(std::int64_t{fertig ? 1 : 0})(id);
        if (!Run(*m_db, st, error)) return false;
    }
    return tx.Commit(error);
}

// ---- reading ----

std::vector<Ypm_Beleg> Y_SalesDocumentStandIn::ReadBelege(const char* where, const std::function<void(Y_DbStatement&)>& bind,
                                                          std::map<std::int64_t, Ypm_Position>* positionen) const
{
    // The condition is appended to the statement as it stands, so it has to begin with a blank and
    // bring its values as placeholders. bind fills these and is called once, after the statement
    // has been prepared.
    std::vector<Ypm_Beleg> belege;
    if (!Readable()) return belege;
    std::lock_guard lock(m_db->GetMutex());
    // The documents and their dates in one statement: a document's rows follow each other, one a
    // date (one with empty date columns when it has none). The list of all comes sorted; a lookup by
    // number or id gives one document, or one of each kind. With positions the documents are those
    // of the positions the condition names, each row a position and a date of its document.
    const bool all = *where == '\0';
    // The columns form three blocks: the document at 0 to 26, the date at 27 to 31 and, if asked
    // for, the position at 32 to 51. The left join keeps a document without dates as a row of its
    // own with nulls, while the join on positions yields only documents that have some. Two
    // positions of a document with three dates come back as six rows.
    Y_DbStatement st = m_db->Prepare(std::string("SELECT ") + BelegColumns +
                                     ", YPT_ART, YPT_START, YPT_END, YPT_BEMERKUNG, YPT_STATUS" +
                                     (positionen ? std::string(", ") + PositionColumns : std::string()) +
                                     " FROM YPM_BELEG LEFT JOIN YPM_TERMIN ON YPT_BELEG_ID = YPB_ID" +
                                     (positionen ? " JOIN YPM_POSITION ON YPP_BELEG_ID = YPB_ID" : "") + where +
                                     (all ? " ORDER BY YPB_BELEGART, YPB_BELEGNR, YPB_ID" : " ORDER BY YPB_ID"));
    if (!st.IsValid()) return belege;
    bind(st);
    constexpr int Termin = BelegColumnCount;   // the first date column
    constexpr int Position = Termin + 5;        // the first position column
    while (st.Step() == Y_DbStatement::Row) {
        const Y_ID id(st.ColumnInt64(0));
        // Comparing with the last document is enough because both sort orders keep the rows of one
        // id together; without the sort a document could be added twice.
        if (belege.empty() || belege.back().id != id) belege.push_back(ReadBeleg(st));
        // A position comes back once for each date of its document. It is read from the first of
        // these rows and skipped in the others.
        if (positionen && !positionen->contains(st.ColumnInt64(Position)))
            positionen->emplace(st.ColumnInt64(Position), ReadPosition(st, Position));
        // YPT_ART is declared NOT NULL, so a null here comes from the left join and means a
        // document without dates. The document and its position have been taken over by then.
        if (st.ColumnIsNull(Termin)) continue;
        const auto kind = Y_BelegTerminListe::FindTerminArt(Text(st, Termin));
        // A kind text that is not recognised costs only this date; the rest of the document is
        // still read.
        if (!kind) continue;
        Y_Date start, end;
        Y_Date::Parse(Text(st, Termin + 1), start);
        Y_Date::Parse(Text(st, Termin + 2), end);
        Y_Termin termin;
        termin.SetStartDatum(start);
        termin.SetEndDatum(end);
        termin.SetBemerkung(Text(st, Termin + 3));
        termin.SetState(static_cast<std::uint32_t>(st.ColumnInt64(Termin + 4)));
        // With positions in the query the same date arrives again for each further position and is
        // set to the same values once more.
        belege.back().termine.Set(*kind, termin);
    }
    return belege;
}

std::vector<Ypm_Beleg> Y_SalesDocumentStandIn::GetBelege() const
{
    return ReadBelege("", [](Y_DbStatement&) {});
}

// The query narrows by number alone and can give one document for each kind; the first by id whose
// kind matches is moved out of the temporary list.
std::optional<Ypm_Beleg> Y_SalesDocumentStandIn::FindBeleg(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const
{
    // The number goes by its index; the kind compares without case as everywhere in the module.
    for (Ypm_Beleg& b : ReadBelege(" WHERE YPB_BELEGNR = ?", [&](Y_DbStatement& st) { Binder{st}(belegNr); }))
        if (b.belegArt.EqualsNoCase(belegArt)) return std::move(b);
    return std::nullopt;
}

std::optional<Ypm_Beleg> Y_SalesDocumentStandIn::FindBeleg(Y_ID id) const
{
    // The id is the primary key, so the list holds one document or none, however many date rows it
    // was put together from.
    std::vector<Ypm_Beleg> found = ReadBelege(" WHERE YPB_ID = ?", [&](Y_DbStatement& st) { Binder{st}(id); });
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

// Comes in the rank order that ReplacePositionen stored. An unknown document, one without
// positions and an unreadable database all give an empty list.
std::vector<Ypm_Position> Y_SalesDocumentStandIn::GetPositionen(Y_ID belegId) const
{
    std::vector<Ypm_Position> positionen;
    if (!Readable()) return positionen;
    std::lock_guard lock(m_db->GetMutex());
    Y_DbStatement st = m_db->Prepare(std::string("SELECT ") + PositionColumns +
                                     " FROM YPM_POSITION WHERE YPP_BELEG_ID = ? ORDER BY YPP_RANG");
    if (!st.IsValid()) return positionen;
    st.BindInt64(0, belegId.GetValue());
    while (st.Step() == Y_DbStatement::Row) positionen.push_back(ReadPosition(st));
    return positionen;
}

// Uses the query for many ids with an array of one, so the map holds one entry or none.
std::optional<Ypm_Position> Y_SalesDocumentStandIn::FindPosition(Y_ID id) const
{
    std::map<std::int64_t, Ypm_Position> found = FindPositionen(Y_Yid_Array{id});
    if (found.empty()) return std::nullopt;
    return std::move(found.begin()->second);
}

// The result is keyed and sorted by id, so the order of the request is lost and an id asked for
// twice appears once. Ids that are not stored are simply missing; callers compare with their own
// list, as AnswerPositionen does.
std::map<std::int64_t, Ypm_Position> Y_SalesDocumentStandIn::FindPositionen(const Y_Yid_Array& ids) const
{
    std::map<std::int64_t, Ypm_Position> found;
    if (ids.GetSize() == 0 || !Readable()) return found;
    std::lock_guard lock(m_db->GetMutex());
    // A chunk covers n ids from index first on, while the statement has slots placeholders, which
    // BindIdChunk fills up. The statement text depends on slots alone.
    YdiForIdChunks(ids.GetSize(), [&](int first, int n, int slots) {
        Y_DbStatement st = m_db->Prepare(std::string("SELECT ") + PositionColumns +
                                         " FROM YPM_POSITION WHERE YPP_ID IN (" + Placeholders(slots) + ")");
        if (!st.IsValid()) return false;
        BindIdChunk(st, ids, first, n, slots);
        while (st.Step() == Y_DbStatement::Row) {
            Ypm_Position p = ReadPosition(st);
            found.emplace(p.id.GetValue(), std::move(p));
        }
        return true;
    });
    return found;
}

// Reads positions and their documents in the same queries, which spares the caller one query per
// document. The map passed in is emptied first, even when there is nothing to look up, and then
// filled across all chunks. A position whose document is not stored is missing from it because of
// the join.
std::map<std::int64_t, Ypm_Beleg> Y_SalesDocumentStandIn::FindPositionenMitBelegen(const Y_Yid_Array& ids,
                                                                               std::map<std::int64_t, Ypm_Position>& positionen) const
{
    std::map<std::int64_t, Ypm_Beleg> belege;
    positionen.clear();
    if (ids.GetSize() == 0 || !Readable()) return belege;
    std::lock_guard lock(m_db->GetMutex());
    YdiForIdChunks(ids.GetSize(), [&](int first, int n, int slots) {
        const std::string where = " WHERE YPP_ID IN (" + Placeholders(slots) + ")";
        const auto bind = [&](Y_DbStatement& st) {
            BindIdChunk(st, ids, first, n, slots);
        };
        // Positions of one document can fall into different chunks, which then read the document
        // again. emplace keeps the first copy; it is complete, since each chunk reads all dates of
        // its documents.
        for (Ypm_Beleg& b : ReadBelege(where.c_str(), bind, &positionen)) belege.emplace(b.id.GetValue(), std::move(b));
        return true;
    });
    return belege;
}

// Processes have no table of their own; the lowest id among the documents of the number stands for
// the process, so it changes when that document is deleted. An empty number is answered at once,
// as it would otherwise match the documents that are stored without a process number.
Y_ID Y_SalesDocumentStandIn::FindVorgangId(const Y_LStringW& vorgangNr) const
{
    if (!Readable() || vorgangNr.IsEmpty()) return Y_ID();
    std::lock_guard lock(m_db->GetMutex());
    Y_DbStatement st = m_db->Prepare("SELECT MIN(YPB_ID) FROM YPM_BELEG WHERE YPB_VORGANGNR = ?");
    if (!st.IsValid()) return Y_ID();
    st.BindText(0, vorgangNr.str());
    // MIN over no rows still gives a row, with null in it, so the null check is what detects an
    // unknown number.
    if (st.Step() != Y_DbStatement::Row || st.ColumnIsNull(0)) return Y_ID();
    return Y_ID(st.ColumnInt64(0));
}

// ---- exchange data ----

std::unique_ptr<Y_ExchangeItemClass> Y_SalesDocumentStandIn::CreateBelegData(const Ypm_Beleg& b, bool withPositionen) const
{
    // Values added directly are there even when they are empty; only those that go through
    // AddOptional can be absent from the reply.
    auto data = CreateServiceData();
    data->AddStringValue("vorgangnummer", b.vorgangNr);
    data->AddYidValue("belegid", b.id);
    data->AddStringValue("belegnr", b.belegNr);
    data->AddStringValue("belegart", b.belegArt);
    AddOptional(*data, "urbelegnr", b.urBelegNr);
    data->AddStringValue("bezeichnung", b.bezeichnung);
    data->AddStringValue("gpnummer", b.gpNummer);
    AddAddress(*data, "beleganschrift", b.anschrift);
    // The name decides whether there is a delivery address: one that has a street and a town but
    // no name is left out as a whole.
    if (!b.lieferAnschrift.name.IsEmpty()) AddAddress(*data, "lieferanschrift", b.lieferAnschrift);
    b.termine.ToExchangeItem(data->AddSequence("techniktermine"));
    // A document without a tour gets no "tourinfo" item. The date in it is the document's delivery
    // date and stays unset when there is none.
    if (!b.tour.IsEmpty()) {
        Y_AuslieferungTour tour;
        tour.SetTourName(b.tour);
        if (b.termine.ContainsLieferTermin()) tour.SetAuslieferDatum(b.termine.GetLieferTermin().GetDatum());
        tour.ToExchangeItem(data->AddClass("tourinfo"));
    }
    // The positions are read here by the document's id, so a caller that does not need them also
    // saves the query.
    if (withPositionen) {
        Y_ExchangeItemSequence* list = data->AddSequence("positionsliste");
        for (const Ypm_Position& p : GetPositionen(b.id)) list->AddItem(CreatePositionData(b, p));
    }
    AppendReturn(*data, true);
    return data;
}

// Works from its two arguments alone and reads nothing from the database; the caller has to pass
// the document that the position belongs to.
std::unique_ptr<Y_ExchangeItemClass> Y_SalesDocumentStandIn::CreatePositionData(const Ypm_Beleg& b, const Ypm_Position& p)
{
    auto item = std::make_unique<Y_ExchangeItemClass>("position");
    item->AddYidValue("lovposid", p.id);
    item->AddYidValue("belegid", b.id);
    item->AddStringValue("belegnr", b.belegNr);
    item->AddStringValue("belegart", b.belegArt);
    AddOptional(*item, "auftragnr", b.urBelegNr);
    item->AddStringValue("posnummer", p.posNummer);
    item->AddStringValue("posnummerarchitekt", p.posNrArchitekt);
    item->AddStringValue("postype", p.posType);
    item->AddInt32Value("stueck", p.stueck);
    item->AddStringValue("menge", p.menge);
    item->AddStringValue("nummer", p.nummer);
    AddOptional(*item, "nummerintern", p.nummerIntern);
    AddOptional(*item, "kurzbezeichnung", p.kurzBez);
    AddOptional(*item, "sortierkennzeichen", p.sortKz);
    AddOptional(*item, "warengruppe_key", p.warenGruppe);
    AddOptional(*item, "technikkey", p.technikKey);
    AddOptional(*item, "tteckey", p.tTecKey);
    AddOptional(*item, "dorv_positionstext", p.text);
    // With a width or height of 0 the position gets no "statistik" item at all.
    if (p.breite > 0 && p.hoehe > 0) {
        // A construction with its size: frame and sashes follow from the size in this stand-in.
        Y_TechnikMerkmalInfo merkmale;
        merkmale.SetCount(Y_TechnikMerkmalInfo::Rahmen, 1);
        // The width alone decides: 1200 gives one sash and one field, 1201 gives two of each.
        merkmale.SetCount(Y_TechnikMerkmalInfo::Fluegel, p.breite > 1200 ? 2 : 1);
        merkmale.SetCount(Y_TechnikMerkmalInfo::Felder, p.breite > 1200 ? 2 : 1);
        Y_TechnikInfos infos;
        infos.SetTechnikMerkmalInfo(merkmale);
        Y_LovPosStatistik statistik;
        statistik.SetBreite(p.breite);
        statistik.SetHoehe(p.hoehe);
        statistik.SetTechnikInfos(infos);
        statistik.ToExchangeItem(item->AddClass("statistik"), nullptr);
    }
    // The sequence is added even when the position has no construction numbers, and is then empty.
    Y_ExchangeItemSequence* numbers = item->AddSequence("baunummernliste");
    for (const Y_LStringW& n : p.bauNummern) numbers->AddItem(std::make_unique<Y_ExchangeValue>("baunummer", n));
    return item;
}

// ---- services ----

bool Y_SalesDocumentStandIn::Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                    std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    // Names compare without case. The first group identifies one document by number and kind, the
    // second sends a list of position ids, so each group shares one way of reading its request.
    // The last branch of each handler takes whatever was not tested before it: a service added to
    // a group here but not in its handler would be treated as a tour change or as a request for
    // position data.
    for (const char* s : {ServiceGetBelegInfo, ServiceGetCompleteBelegData, ServiceFinishBeleg, ServiceReactivateBeleg,
                          ServiceResetBeleg, ServiceTerminChanged, ServiceTourChanged})
        if (service.EqualsNoCase(s)) return AnswerBeleg(service, request, reply, error);
    for (const char* s : {ServiceFinishPositionen, ServiceReactivatePositionen, ServiceCanEditPositions,
                          ServiceRueckmeldungPosData})
        if (service.EqualsNoCase(s)) return AnswerPositionen(service, request, reply, error);
    if (service.EqualsNoCase(ServiceGetPosData)) return AnswerPosData(request, reply, error);
    if (service.EqualsNoCase(ServiceMsgBelegData)) {
        const Y_ExchangeValue* id = request.GetItemValueNotNull("belegid");
        if (!id || !id->HasKind(X_TypeKind::Id)) {
            error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {"belegid"});
            return false;
        }
        const std::optional<Ypm_Beleg> beleg = FindBeleg(id->GetYidValue());
        if (!beleg) {
            // The request holds only an id, so the kind stays empty in the message and the id
            // takes the place of the number.
            error.AddTailErrKey(KeyBelegNotFound, {{}, Y_LStringW::FromInt(id->GetYidValue().GetValue())});
            return false;
        }
        reply = CreateBelegData(*beleg, false);
        return true;
    }
    return RefuseUnknown(service, error);
}

// Finds the document first, then either returns its data or carries out a notice on it. The
// acknowledgement is created only after the change has succeeded; on a failure reply stays as it
// was and error holds the reason.
bool Y_SalesDocumentStandIn::AnswerBeleg(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                         std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    Y_LStringW nr, art;
    if (!ReadRequestText(request, "belegnr", nr, error) || !ReadRequestText(request, "belegart", art, error)) return false;
    const std::optional<Ypm_Beleg> beleg = FindBeleg(nr, art);
    const bool dataWanted = service.EqualsNoCase(ServiceGetBelegInfo) || service.EqualsNoCase(ServiceGetCompleteBelegData);
    if (!beleg) {
        if (dataWanted) {
            error.AddTailErrKey(KeyBelegNotFound, {art, nr});
            return false;
        }
        // A notice about a document the module no longer keeps is acknowledged all the same.
        reply = CreateOkReply();
        return true;
    }
    if (dataWanted) {
        // The two data services differ only in the list of positions.
        reply = CreateBelegData(*beleg, service.EqualsNoCase(ServiceGetCompleteBelegData));
        return true;
    }
    bool ok = true;
    if (service.EqualsNoCase(ServiceFinishBeleg)) ok = SetBelegStatus(beleg->id, StatusFertig, error);
    else if (service.EqualsNoCase(ServiceReactivateBeleg)) ok = SetBelegStatus(beleg->id, StatusOffen, error);
    else if (service.EqualsNoCase(ServiceResetBeleg)) ok = SetBelegStatus(beleg->id, StatusZurueckgesetzt, error);
    else if (service.EqualsNoCase(ServiceTerminChanged)) {
        Y_BelegTerminListe termine;
        const Y_ExchangeItemSequence* seq = request.GetItemSequence("techniktermine");
        // A missing or unreadable list is refused before the transaction begins, so nothing has to
        // be undone.
        if (!seq || !termine.FromExchangeItem(seq)) {
            error.AddTailErrKey(KeyBadRequest, {service, "techniktermine"});
            return false;
        }
        // SetTermine needs a transaction from its caller. A failed step skips the commit, and the
        // rollback follows when tx goes out of scope. m_db cannot be null here, since FindBeleg
        // has just read a document from it.
        WriteTransaction tx(*m_db);
        ok = tx.IsOpen(error) && SetTermine(beleg->id, termine, error) && tx.Commit(error);
    } else {
        Y_Tour tour;
        const Y_ExchangeItemClass* item = request.GetItemClass("tour");
        if (!item || !tour.FromExchangeItem(item)) {
            error.AddTailErrKey(KeyBadRequest, {service, "tour"});
            return false;
        }
        // Only the name of the tour is kept; SetTour stores nothing else from the request.
        ok = SetTour(beleg->id, tour.GetTourName(), error);
    }
    if (ok) reply = CreateOkReply();
    return ok;
}

bool Y_SalesDocumentStandIn::AnswerPositionen(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                              std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    Y_Yid_Array ids;
    // The request itself carries the id array, so it is passed whole and not one of its children.
    if (!ids.FromExchangeItem(&request)) {
        error.AddTailErrKey(KeyBadRequest, {service, "yid_array"});
        return false;
    }
    if (service.EqualsNoCase(ServiceFinishPositionen) || service.EqualsNoCase(ServiceReactivatePositionen)) {
        // One call serves both services: the flag is true for finishing and false for
        // reactivating.
        if (!SetPositionenFertig(ids, service.EqualsNoCase(ServiceFinishPositionen), error)) return false;
        reply = CreateOkReply();
        return true;
    }
    if (service.EqualsNoCase(ServiceCanEditPositions)) {
        // Positions the module does not know cannot be edited.
        const std::map<std::int64_t, Ypm_Position> known = FindPositionen(ids);
        // A single unknown id turns the answer to false for the whole list, and an empty list
        // gives true. The service succeeds either way; the verdict is in "return".
        bool all = true;
        for (Y_ID id : ids) all = all && known.contains(id.GetValue());
        reply = CreateServiceData();
        AppendReturn(*reply, all);
        return true;
    }
    // Position data for capacity planning: the known positions, in the order asked, each with the
    // delivery date of its document, which the planning works towards (read along with them).
    std::map<std::int64_t, Ypm_Position> known;
    // Fills known with the positions and returns their documents, both keyed by id.
    const std::map<std::int64_t, Ypm_Beleg> belege = FindPositionenMitBelegen(ids, known);
    reply = CreateServiceData();
    Y_ExchangeItemSequence* list = reply->AddSequence("positionen");
    // Follows the request and not the map, which is sorted by id: for the ids 7 and 3 the reply
    // lists 7 before 3. Unknown ids are left out without an error.
    for (Y_ID id : ids) {
        const auto found = known.find(id.GetValue());
        if (found == known.end()) continue;
        const Ypm_Position* p = &found->second;
        const auto ofBeleg = belege.find(p->belegId.GetValue());
        // Both maps come from the same joined rows, so a known position has its document here; the
        // check keeps the access below valid in any case.
        if (ofBeleg == belege.end()) continue;
        const Ypm_Beleg* beleg = &ofBeleg->second;
        Y_ExchangeItemClass* item = list->AddItem(CreatePositionData(*beleg, *p));
        // The date item is missing for a document without a delivery date, so a receiver has to
        // allow for that.
        if (beleg->termine.ContainsLieferTermin()) {
            const Y_Termin termin = beleg->termine.GetLieferTermin();
            Y_ExchangeItemClass* date = item->AddClass("liefertermin");
            date->AddDateValue("start_datum", termin.GetStartDatum());
            date->AddDateValue("end_datum", termin.GetEndDatum());
        }
    }
    AppendReturn(*reply, true);
    return true;
}

// Looks up one position by "posid" and, unlike the list service above, treats an unknown id as an
// error. The reply carries the module key, the basic data and the size from the stored row.
bool Y_SalesDocumentStandIn::AnswerPosData(const Y_ExchangeItemClass& request, std::unique_ptr<Y_ExchangeItemClass>& reply,
                                           Y_Error& error)
{
    const Y_ExchangeValue* v = request.GetItemValueNotNull("posid");
    if (!v || !v->HasKind(X_TypeKind::Id)) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {"posid"});
        return false;
    }
    const std::optional<Ypm_Position> p = FindPosition(v->GetYidValue());
    if (!p) {
        error.AddTailErrKey(KeyPositionNotFound, {v->GetYidValue().ToString()});
        return false;
    }
    Y_TechnikModulKey key;
    // The position stores the module key as one text; it is taken apart here because the reply
    // sends section, name and class as separate values.
    key.FromString(p->technikKey);
    reply = CreateServiceData();
    reply->AddStringValue("modulsektion", key.GetSection());
    reply->AddStringValue("modulname", key.GetModulName());
    reply->AddStringValue("modulclass", key.GetClass());
    Y_ExchangeItemClass* grund = reply->AddClass("grunddaten");
    grund->AddStringValue("nummer", p->nummer);
    grund->AddStringValue("kurzbezeichnung", p->kurzBez);
    grund->AddInt32Value("stueck", p->stueck);
    Y_ExchangeItemClass* technik = reply->AddClass("technikdaten");
    technik->AddInt32Value("breite", p->breite);
    technik->AddInt32Value("hoehe", p->hoehe);
    technik->AddStringValue("tteckey", p->tTecKey);
    // The module name goes out a second time under this key.
    reply->AddStringValue("auswertebasis", key.GetModulName());
    reply->AddSequence("posextensionliste");
    AppendReturn(*reply, true);
    return true;
}
