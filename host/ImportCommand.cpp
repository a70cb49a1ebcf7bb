/*
 * Turns an external production file into a stored production order and prints its number. The root
 * use case reads the file into the external instance of the order creation; ImportProductionFile
 * then checks what was read, fills in kind and number, and lets the model create the order.
 */
#include "ImportCommand.h"

#include <cstdio>

#include "Dorv/frame/YUcDorv.h"
#include "Dorv/orders/YPacModelDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "HostMessages.h"
#include "Workspace.h"

bool ImportProductionFile(Y_Uc_Dorv& root, const Y_LStringW& fileName, Y_LStringW& fAuftragNr)
{
    if (!root.ExterneFertigungEinlesen(fileName)) {
        HostError("no production order was created");
        return false;
    }
    // This must be the same instance that the root's reading filled, hence the instance name after
    // the "|".
    auto* uc = dynamic_cast<Y_Uc_DorvFAuftragNeuAnlegen*>(YGetUcServer()->GetUseCase(
        Y_Uc_DorvFAuftragNeuAnlegen::StaticClassName() + "|" + Y_Uc_Dorv::ExternInstance));
    if (!uc || !uc->GetModel()) {
        HostError("the order creation is not available");
        return false;
    }
    // Empties the selection on every return below, after success too, so the next import does not
    // start with these positions.
    struct Reset {
        Y_Uc_DorvFAuftragNeuAnlegen* uc;
        ~Reset() { uc->ResetBelegSelection(); }
    } reset{uc};
    if (uc->GetExtFertigungFile().IsEmpty()) {
        HostError("no production file was chosen; no order was created");
        return false;
    }
    // As with create: an order without positions from the command line is nearly always a file
    // read twice, so nothing is stored and no number is used up.
    if (uc->GetPosSelectionList().IsEmpty()) {
        HostError("the production file %s names no position; no order was created", uc->GetExtFertigungFile().c_str());
        return false;
    }
    uc->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    // A number that came with the file is kept; the range is asked only when there is none.
    if (uc->GetFAuftragNr().IsEmpty()) {
        auto* numbers = HostUseCase<Y_Uc_DorvNummernkreis>();
        const Y_LStringW number = numbers ? numbers->ReturnOrGenerateNextNr(uc->GetFAuftragArt()) : Y_LStringW();
        if (number.IsEmpty()) {
            HostError("the number range of %s gives no order number", uc->GetFAuftragArt().GetT().c_str());
            return false;
        }
        uc->SetFAuftragNr(number);
    }
    if (!uc->GetModel()->ErzeugeFertigungsAuftragExtern()) {
        HostError("no production order was created from %s", fileName.IsEmpty() ? "the chosen file" : fileName.c_str());
        return false;
    }
    fAuftragNr = uc->GetFAuftragNr();
    return true;
}

int RunImportCommand(const HostContext& ctx)
{
    HostArgs args;
    // A result of 0 or more is a finished exit code; a negative one means go on.
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 1); rc >= 0) return rc;
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    const Y_LStringW file = args.Operands().empty() ? Y_LStringW() : Y_LStringW(args.Operands().front());
    // An argument given as "" is refused here, because further down an empty name would open the
    // file dialog as if no argument had been given.
    if (args.Operands().size() == 1 && file.IsEmpty()) return HostUsageError(ctx, "the file name is empty");
    Y_LStringW fAuftragNr;
    if (!ImportProductionFile(*host.Root(), file, fAuftragNr)) return 1;
    std::printf("%s\n", fAuftragNr.c_str());
    return 0;
}
