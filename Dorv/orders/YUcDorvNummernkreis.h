#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YAtFAuftragArt.h"
#include "YCS32U.h"

// What both order-number use cases do with a range of the number-range services: generate a number
// at an offset from the counter, search upwards for the first free and valid number, check a number
// against the range's form.
class DORV_EXPORT Y_DorvNummernkreisZugriff {
public:
    static constexpr const char* TextNotFound = "Nummernkreis not found!";

    // The number at the offset from the range's counter; empty without range (reported), without
    // range object, or when the range makes no numbers. fest: the range's form gives one fixed number.
    static Y_LStringW Generate(const INummernkreis* nk, int offset, bool& fest, const Y_LStringW& vorgangNr = {},
                               const Y_LStringW& belegNr = {});
    // The first number from the counter upwards that is a valid order number and belongs to no
    // stored order; the counter stays. A fixed number is returned unchecked. Empty when there is no
    // such range (reported), when it makes no numbers, is full or used up, or a number could not be
    // checked (reported). The range is read once, as it is stored now.
    static Y_LStringW SearchFree(const Y_ID& id, const Y_LStringW& vorgangNr = {}, const Y_LStringW& belegNr = {});
    // On a server what SearchFree reads first (the range, and the number it most likely starts at)
    // goes with the next command sent: a search right after it costs no round trip of its own.
    static void ReadAheadSearch(const Y_ID& id, const Y_LStringW& vorgangNr = {}, const Y_LStringW& belegNr = {});
    static bool IsValid(const INummernkreis* nk, const Y_LStringW& number, const Y_LStringW& checkNumber,
                        bool checkRange);
    static std::unique_ptr<Y_Validator> CreateValidator(const INummernkreis* nk, bool checkRange);
    static bool SollGenerieren(const INummernkreis* nk) { return nk && nk->IsNummernGenerieren(); }
    static bool SollHochzaehlen(const INummernkreis* nk)
    {
        return nk && nk->IsNummernGenerieren() && nk->IsNummernHochzaehlen();
    }
    static bool Update(const Y_ID& id, const Y_LStringW& number);
    // Refreshes the services' data and looks the range up; null (reported) when there is none.
    static INummernkreis* Find(const Y_ID& id);
};

// Order numbers by order kind. The three kinds take their range from the current user's own
// range setting when there is one, otherwise from the standard range of the kind.
class DORV_EXPORT Y_Uc_DorvNummernkreis : public Y_Uc_Basis {
    Y_DECLARE_USECASE(Y_Uc_DorvNummernkreis)
public:
    explicit Y_Uc_DorvNummernkreis(IWorkSpace* workSpace);
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_DorvNummernkreis(workSpace); }

    // Fills the range ids of main, glass and other production.
    bool Init();

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool Stop() override { return true; }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    Y_LStringW GenerateNKNummer(const Y_AtFAuftragArt& art, int offset, bool& fest);
    Y_LStringW ReturnOrGenerateNextNr(const Y_AtFAuftragArt& art);
    // See Y_DorvNummernkreisZugriff::ReadAheadSearch: for a ReturnOrGenerateNextNr that follows.
    void ReadAheadNextNr(const Y_AtFAuftragArt& art);
    bool IsValidFAuftragNr(const Y_LStringW& number, const Y_AtFAuftragArt& art, bool checkRange);
    // The number with the texts of its kind's range form in the form's letter case: the range's
    // form check ignores case, so numbers are kept in one case for the uniqueness search to find.
    Y_LStringW InRangeCase(const Y_LStringW& number, const Y_AtFAuftragArt& art);
    std::unique_ptr<Y_Validator> CreateNkValidator(const Y_AtFAuftragArt& art, bool checkRange);
    bool SollNKNummerGenerieren(const Y_AtFAuftragArt& art);
    bool SollNKNummerHochzaehlen(const Y_AtFAuftragArt& art);
    bool UpdateNummernKreis(const Y_AtFAuftragArt& art, Y_LStringW& number);
    // Whether the number is the one this use case last made from the kind's range (a proposal, not
    // a number the planner typed).
    bool IsProposal(const Y_LStringW& number, const Y_AtFAuftragArt& art) const;

    const Y_LStringW& GetLastNumber() const { return m_lastNumber; }
    const Y_Yid_Array& GetNummernkreisIds() const { return m_nkIds; }

protected:
    Y_ID GetNummernkreisIdByFAuftragArt(const Y_AtFAuftragArt& art) const;
    INummernkreis* GetNummernkreisByFAuftragArt(const Y_AtFAuftragArt& art);

private:
    Y_LStringW m_lastNumber;
    Y_ID m_lastNkId;        // the range that made it
    Y_Yid_Array m_nkIds;   // main, glass, other production
};
