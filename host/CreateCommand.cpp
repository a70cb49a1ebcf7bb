#include "CreateCommand.h"

#include <cstdio>

#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "HostQueries.h"
#include "Workspace.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: dorv [--db PATH] create --document NR | --positions ID,ID,... [--description TEXT]\n");
    return 2;
}

// Starts a creation from empty inputs: no selection, the automatic date choice, a main production
// order.
void Reset(Y_Uc_DorvFAuftragNeuAnlegen& uc)
{
    uc.ResetBelegSelection();
    uc.Init();
    uc.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
}

// Numbers the order from its kind's range, gives it the description (the current document's when
// none is given) and builds and stores it through build.
template <class Build>
bool NumberAndStore(IWorkSpace& ws, Y_Uc_DorvFAuftragNeuAnlegen& uc, const Y_LStringW& bezeichnung,
                    Y_LStringW& fAuftragNr, Build build)
{
    auto* numbers = HostUseCase<Y_Uc_DorvNummernkreis>();
    const Y_LStringW number = numbers ? numbers->ReturnOrGenerateNextNr(uc.GetFAuftragArt()) : Y_LStringW();
    if (number.IsEmpty()) {
        std::fprintf(stderr, "dorv: the number range of %s gives no order number\n", uc.GetFAuftragArt().GetT().c_str());
        return false;
    }
    uc.SetFAuftragNr(number);
    Y_LStringW text = bezeichnung;
    if (text.IsEmpty()) {
        const Y_DorvFertigungsBeleg prototype(uc.GetBelegNr(), uc.GetBelegArt());
        if (const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(ws.Find(&prototype)))
            text = beleg->GetBezeichnung().Get();
    }
    uc.SetBezeichnung(text);
    if (!build()) {
        std::fprintf(stderr, "dorv: no production order was created\n");
        return false;
    }
    fAuftragNr = uc.GetFAuftragNr();
    return true;
}

bool ParseIds(const std::string& text, Y_Yid_Array& ids)
{
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        Y_ID id;
        if (!Y_ID::FromString(Y_LStringW(text.substr(from, comma - from)), id)) return false;
        ids.Add(id);
        from = comma + 1;
    }
    return ids.GetSize() > 0;
}

}  // namespace

Y_Uc_DorvFAuftragNeuAnlegen* GetCreationUseCase()
{
    auto* uc = HostUseCase<Y_Uc_DorvFAuftragNeuAnlegen>();
    if (!uc) std::fprintf(stderr, "dorv: the order creation is not available\n");
    return uc;
}

bool CreateOrderFromDocument(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& bezeichnung,
                             Y_LStringW& fAuftragNr)
{
    Y_Uc_DorvFAuftragNeuAnlegen* uc = GetCreationUseCase();
    const Y_DorvFertigungsBeleg* beleg = uc ? FindBelegByNr(ws, belegNr) : nullptr;
    if (!beleg) return false;
    Reset(*uc);
    uc->SetBelegForAuftragAusBeleg(beleg->GetBelegArt().Get(), beleg->GetBelegNr().Get());
    // Without the sales-document module's data the order is still made, without partner and
    // addresses; what went wrong has been reported.
    uc->GetInitialFertigungsAuftragsData();
    if (!NumberAndStore(ws, *uc, bezeichnung, fAuftragNr, [uc] { return uc->ErzeugeFertigungsAuftragAusBeleg(); }))
        return false;
    // Such an order is wanted at times (positions are added later), but rarely by mistake unnoticed.
    if (uc->GetPosSelectionList().GetSize() == 0)
        std::fprintf(stderr, "dorv: the document %s has no free positions; the order %s has none\n", belegNr.c_str(),
                     fAuftragNr.c_str());
    return true;
}

bool CreateOrderFromPositions(IWorkSpace& ws, const Y_Yid_Array& positionIds, const Y_LStringW& bezeichnung,
                              Y_LStringW& fAuftragNr)
{
    Y_Uc_DorvFAuftragNeuAnlegen* uc = GetCreationUseCase();
    if (!uc) return false;
    Reset(*uc);
    uc->AddSelectedPositionen(positionIds);
    return NumberAndStore(ws, *uc, bezeichnung, fAuftragNr, [uc] { return uc->ErzeugeFertigungsAuftrag(Y_ID(0)); });
}

int RunCreateCommand(const std::string& dbPath, const std::vector<std::string>& args)
{
    Y_LStringW belegNr, bezeichnung;
    Y_Yid_Array positionIds;
    bool fromDocument = false, fromPositions = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return Usage();
        const std::string& value = args[++i];
        if (args[i - 1] == "--document" && !fromDocument && !value.empty()) {
            belegNr = value;
            fromDocument = true;
        } else if (args[i - 1] == "--positions" && !fromPositions) {
            if (!ParseIds(value, positionIds)) {
                std::fprintf(stderr, "dorv: '%s' is no list of position ids\n", value.c_str());
                return 2;
            }
            fromPositions = true;
        } else if (args[i - 1] == "--description") {
            bezeichnung = value;
        } else {
            return Usage();
        }
    }
    if (fromDocument == fromPositions) return Usage();
    HostWorkspace host;
    if (!host.OpenAndStart(dbPath)) return 1;
    Y_LStringW fAuftragNr;
    const bool created = fromDocument ? CreateOrderFromDocument(host.WorkSpace(), belegNr, bezeichnung, fAuftragNr)
                                      : CreateOrderFromPositions(host.WorkSpace(), positionIds, bezeichnung, fAuftragNr);
    if (!created) return 1;
    std::printf("%s\n", fAuftragNr.c_str());
    return 0;
}
