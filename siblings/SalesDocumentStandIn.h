#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "YCS32U.h"
#include "siblings/ScriptedServiceProvider.h"
#include "ycs/YBelegTermin.h"

class IDataBase;
class Y_DataBase;
class Y_DbStatement;

// An address of a sales document, with one phone number and one e-mail address.
struct Ypm_Anschrift {
    Y_LStringW anrede, vorname, name, strasse, plz, ort, landIso;
    Y_LStringW telefon, email;
};

// A sales document as the sales-document module keeps it.
struct Ypm_Beleg {
    Y_ID id;
    Y_LStringW belegNr;
    Y_LStringW belegArt;   // key text of the document kind (VKBELEGART_...)
    Y_LStringW vorgangNr;
    Y_LStringW urBelegNr;
    Y_LStringW bezeichnung;
    Y_LStringW gpNummer;
    Ypm_Anschrift anschrift;
    Ypm_Anschrift lieferAnschrift;
    Y_BelegTerminListe termine;
    Y_LStringW tour;
    // What production last told about the document: "OFFEN", "FERTIG" or "ZURUECKGESETZT".
    Y_LStringW fertigStatus = "OFFEN";
};

// A position of a sales document. Its id is the sales position id the production side keeps.
struct Ypm_Position {
    Y_ID id;
    Y_ID belegId;
    int rang = 0;   // order within the document
    Y_LStringW posNummer, posNrArchitekt;
    Y_LStringW posType;   // key text (DORV_POSTYPE_...)
    int stueck = 1;
    Y_LStringW menge;
    Y_LStringW nummer, nummerIntern, kurzBez, text, sortKz, warenGruppe;
    Y_LStringW technikKey;   // "module|section|class"
    Y_LStringW tTecKey;
    int breite = 0, hoehe = 0;   // mm; a construction with a size carries its features
    std::vector<Y_LStringW> bauNummern;
    bool fertig = false;   // production reported it finished
};

// Stand-in of the sales-document module (module key "ypm"). It keeps its documents and positions in
// tables of its own in the production database (YPM_BELEG, YPM_POSITION, YPM_TERMIN; plain SQL with
// bound values) and answers the services the production component sends: document data with or
// without positions, the initial data of a new order, the editing question for positions, the
// position data for capacity planning and for opening a construction, and the notices of finished,
// reactivated or reset documents and positions and of changed dates and tours, which it records
// and applies to its own rows.
class Y_SalesDocumentStandIn : public Y_ScriptedServiceProvider {
public:
    static constexpr const char* ModuleKey = "ypm";

    static constexpr const char* ServiceGetBelegInfo = "$fert_get_beleg_info";
    static constexpr const char* ServiceGetCompleteBelegData = "#$fert_get_complete_belegdata";
    static constexpr const char* ServiceFinishBeleg = "$fert_finish_complete_beleg";
    static constexpr const char* ServiceReactivateBeleg = "$fert_reactivate_complete_beleg";
    static constexpr const char* ServiceResetBeleg = "$fert_reset_complete_beleg";
    static constexpr const char* ServiceFinishPositionen = "$fert_finish_positionen";
    static constexpr const char* ServiceReactivatePositionen = "$fert_reactivate_positionen";
    static constexpr const char* ServiceCanEditPositions = "$can_edit_positions";
    static constexpr const char* ServiceRueckmeldungPosData = "$rueckmeldung_get_posdata";
    static constexpr const char* ServiceGetPosData = "$fert_get_posdata";
    static constexpr const char* ServiceTerminChanged = "$fert_termin_changed";
    static constexpr const char* ServiceTourChanged = "$fert_tour_changed";
    // A document's data by its id ("belegid"), for the messages about it.
    static constexpr const char* ServiceMsgBelegData = "$msg_get_beleg_data";

    static constexpr const char* StatusOffen = "OFFEN";
    static constexpr const char* StatusFertig = "FERTIG";
    static constexpr const char* StatusZurueckgesetzt = "ZURUECKGESETZT";

    // Works on the database, which must stay open while the stand-in lives.
    explicit Y_SalesDocumentStandIn(IDataBase* db);

    // Creates the tables when they are missing; false (reason in error) without a database.
    bool Init(Y_Error& error);
    // Fills the tables with the sample documents of a window and door maker; documents already
    // there (same number and kind) are left as they are. Returns the number of documents added.
    int LoadSampleData(Y_Error& error);
    // Three further orders of the same maker that come in later: two plain ones and one of windows
    // of several kinds and a door. The same rules as for the sample documents.
    int LoadLaterSampleData(Y_Error& error);

    // Adds a document (a null id gets a new one) with its positions, in one transaction; the
    // positions' document id and ranks are set from the document and their order.
    bool AddBeleg(Ypm_Beleg& beleg, std::vector<Ypm_Position>& positionen, Y_Error& error);
    // Stores the changed head data, addresses, dates and tour of a known document (by its id).
    bool UpdateBeleg(const Ypm_Beleg& beleg, Y_Error& error);
    // Replaces the stored positions of the document by the given list (changed, added, removed).
    bool ReplacePositionen(Y_ID belegId, std::vector<Ypm_Position>& positionen, Y_Error& error);
    bool DeleteBeleg(Y_ID belegId, Y_Error& error);

    std::vector<Ypm_Beleg> GetBelege() const;
    std::optional<Ypm_Beleg> FindBeleg(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    std::optional<Ypm_Beleg> FindBeleg(Y_ID id) const;
    // The id of the first document of the process (the process module's id of it); empty when no
    // document carries the number.
    Y_ID FindVorgangId(const Y_LStringW& vorgangNr) const;
    std::vector<Ypm_Position> GetPositionen(Y_ID belegId) const;
    std::optional<Ypm_Position> FindPosition(Y_ID id) const;
    // The known positions among the ids, by id.
    std::map<std::int64_t, Ypm_Position> FindPositionen(const Y_Yid_Array& ids) const;
    // The positions of the ids that exist, and their documents with the documents' dates, by id.
    std::map<std::int64_t, Ypm_Beleg> FindPositionenMitBelegen(const Y_Yid_Array& ids,
                                                                std::map<std::int64_t, Ypm_Position>& positionen) const;

    // The document data the module answers for a document: without positions as for
    // "$fert_get_beleg_info", with the sequence "positionsliste" as for the complete data.
    std::unique_ptr<Y_ExchangeItemClass> CreateBelegData(const Ypm_Beleg& beleg, bool withPositionen) const;
    // One element of "positionsliste".
    static std::unique_ptr<Y_ExchangeItemClass> CreatePositionData(const Ypm_Beleg& beleg, const Ypm_Position& pos);

    static constexpr const char* KeyBelegNotFound = "YPM_ERR_BELEG_NOT_FOUND";
    static constexpr const char* KeyPositionNotFound = "YPM_ERR_POSITION_NOT_FOUND";
    static constexpr const char* KeyBadRequest = "YPM_ERR_BAD_REQUEST";
    static constexpr const char* KeyNoDataBase = "YPM_ERR_NO_DATABASE";
    static constexpr const char* KeySql = "YPM_ERR_SQL";

protected:
    bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override;

private:
    bool AnswerBeleg(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                     std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error);
    bool AnswerPositionen(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                          std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error);
    bool AnswerPosData(const Y_ExchangeItemClass& request, std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error);
    bool SetBelegStatus(Y_ID belegId, const Y_LStringW& status, Y_Error& error);
    bool SetTermine(Y_ID belegId, const Y_BelegTerminListe& termine, Y_Error& error);
    bool SetTour(Y_ID belegId, const Y_LStringW& tour, Y_Error& error);
    bool SetPositionenFertig(const Y_Yid_Array& ids, bool fertig, Y_Error& error);
    bool WritePosition(const Ypm_Position& pos, Y_Error& error);
    bool Ready(Y_Error& error);
    // Init for the readers: the tables are there to read (a missing database reads as empty).
    bool Readable() const;
    // The documents the condition (a WHERE part or nothing) selects, with their dates.
    std::vector<Ypm_Beleg> ReadBelege(const char* where, const std::function<void(Y_DbStatement&)>& bind,
                                      std::map<std::int64_t, Ypm_Position>* positionen = nullptr) const;

    Y_DataBase* m_db;   // not owned
    bool m_ready = false;
};
