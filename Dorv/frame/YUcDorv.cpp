/*
 * Brings the component up on the host's workspace and serves the few entries the host calls
 * directly. The constructor builds the model and registers the tables; Start then registers the
 * use cases and the service provider. Host entries do no work of their own: they look up the
 * responsible use case and pass the call on, so they succeed only once that use case is
 * registered. The model and the adopted master process are owned here and go away together in
 * Destroy.
 */
#include "Dorv/frame/YUcDorv.h"

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YDorvServiceProvider.h"
#include "Dorv/frame/YUcDorvExportieren.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvStammdaten.h"
#include "Dorv/orders/YUcDorvBelegAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragFieldServices.h"
#include "Dorv/orders/YUcDorvFPositionAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvFAuftragValidieren.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "Dorv/orders/YUcDorvNummernkreisFAufteilung.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "Dorv/settings/YUcBaAufteilEinstellungen.h"
#include "Dorv/settings/YUcDorvEinstellungen.h"
#include "Dorv/settings/YUcDorvUpgrade.h"
#include "Dorv/settings/YUcFAufteilEinstellungen.h"
#include "Dorv/settings/YUcFPlanungEinstellungen.h"

// The model receives this while the object is still being built, so the model's constructor may
// only store the pointer. The outcome of Init is not kept: without a database the object still
// comes into being, but no tables are registered.
Y_Uc_Dorv::Y_Uc_Dorv(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    m_model = std::make_unique<Y_Pac_Model_Dorv>(this);
    Init();
}

Y_Uc_Dorv::~Y_Uc_Dorv() { Destroy(); }

Y_Uc_Basis* Y_Uc_Dorv::Create(IWorkSpace* workSpace) { return new Y_Uc_Dorv(workSpace); }

// Gives a fresh instance on the same workspace, not a copy: it has its own model and no master
// process, and its constructor registers the tables again.
std::unique_ptr<Y_Uc_Basis> Y_Uc_Dorv::Clone() const { return std::make_unique<Y_Uc_Dorv>(GetWorkSpace()); }

// May run more than once, as resetting an empty pointer does nothing. Afterwards GetModel gives
// null and IsInValid is true, so Start refuses.
void Y_Uc_Dorv::Destroy()
{
    m_remoteMaster.reset();
    m_model.reset();
}

bool Y_Uc_Dorv::IsInValid() const { return Y_Uc_DorvBasis::IsInValid() || !m_model; }

// The single list behind both Init and EnumOwnedTables; a table added here is registered and also
// reported to the host. The definitions are static, so the pointers are not to be deleted.
std::vector<const Y_DataContainerDef*> Y_Uc_Dorv::GetOwnedTableDefinitions()
{
    return {
        Y_DorvFertigungsAuftrag::GetStaticDataContainerDef(),
        Y_DorvFertigungsPosition::GetStaticDataContainerDef(),
        Y_DorvFertigungsBeleg::GetStaticDataContainerDef(),
        Y_DorvStammdaten::GetStaticDataContainerDef(),
    };
}

bool Y_Uc_Dorv::Init() { return RegisterTables(GetOwnedTableDefinitions()); }

bool Y_Uc_Dorv::EnumOwnedTables(Y_DataContainerDefList& definitions)
{
    for (const Y_DataContainerDef* def : GetOwnedTableDefinitions()) definitions.Add(def);
    return true;
}

void Y_Uc_Dorv::Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) {}

// Built on the first call and shared from then on, so the returned reference stays valid for the
// rest of the run. Each name is the one the use case is registered under, so it must match the
// name that lookups use.
const std::vector<Y_Uc_Dorv::UseCaseEntry>& Y_Uc_Dorv::GetUseCaseEntries()
{
    // The fixed order of registration. A use case joins by giving its factory here.
    static const std::vector<UseCaseEntry> kEntries = {
        {"Y_Uc_DorvFAuftragAuswaehlen", &Y_Uc_DorvFAuftragAuswaehlen::Create},
        {"Y_Uc_DorvFAuftragNeuAnlegen", &Y_Uc_DorvFAuftragNeuAnlegen::Create},
        {"Y_Uc_DorvFAuftragBearbeiten", &Y_Uc_DorvFAuftragBearbeiten::Create},
        {"Y_Uc_DorvFAuftragValidieren", &Y_Uc_DorvFAuftragValidieren::Create},
        {"Y_Uc_DorvFAuftragFieldServices", &Y_Uc_DorvFAuftragFieldServices::Create},
        {"Y_Uc_DorvBelegAuswaehlen", &Y_Uc_DorvBelegAuswaehlen::Create},
        {"Y_Uc_DorvBelegBearbeiten", &Y_Uc_DorvBelegBearbeiten::Create},
        {"Y_Uc_DorvFPositionAuswaehlen", &Y_Uc_DorvFPositionAuswaehlen::Create},
        {"Y_Uc_DorvFPositionBearbeiten", &Y_Uc_DorvFPositionBearbeiten::Create},
        {"Y_Uc_DorvExportieren", &Y_Uc_DorvExportieren::Create},
        {"Y_Uc_DorvUpgrade", &Y_Uc_DorvUpgrade::Create},
        {"Y_Uc_DorvNummernkreis", &Y_Uc_DorvNummernkreis::Create},
        {"Y_Uc_DorvNummernkreis_FAufteilung", &Y_Uc_DorvNummernkreis_FAufteilung::Create},
        {"Y_Uc_DorvEinstellungen", &Y_Uc_DorvEinstellungen::Create},
        {"Y_Uc_BaAufteilEinstellungen", &Y_Uc_BaAufteilEinstellungen::Create},
        {"Y_Uc_FAufteilEinstellungen", &Y_Uc_FAufteilEinstellungen::Create},
        {"Y_Uc_FPlanungEinstellungen", &Y_Uc_FPlanungEinstellungen::Create},
    };
    return kEntries;
}

bool Y_Uc_Dorv::RegisterUseCases()
{
    Y_UcServer* server = YGetUcServer();
    // Entries without a factory are skipped; the others are registered with the root's own
    // workspace.
    for (const UseCaseEntry& entry : GetUseCaseEntries()) {
        // A registration that fails (the name is taken) does not keep the others from theirs.
        if (entry.create) server->RegisterUseCase(entry.className, entry.create, GetWorkSpace());
    }
    return true;
}

bool Y_Uc_Dorv::Start()
{
    // Checked first because registration hands the workspace on to every use case.
    if (IsInValid()) return false;
    if (!RegisterUseCases()) return false;
    Y_YAFModulHelper::StopForDebugger("DORV");
    // The factory has to be known before the provider is requested below; that request decides the
    // result of Start.
    Y_DorvServiceProvider::RegisterFactory();
    // What goes wrong on the way stays in the collecting error; the host only learns the outcome.
    Y_Error error;
    error.MitSammelModus();
    return Y_DorvForeignServiceAccess::GetDorvForeignServiceProvider(error, GetWorkSpace()) != nullptr;
}

bool Y_Uc_Dorv::ExterneFertigungEinlesen(const Y_LStringW& fileName)
{
    // The file is read by an instance of the order creation of its own, so that what it reads does
    // not mix with a creation the planner has begun.
    auto* uc = dynamic_cast<Y_Uc_DorvFAuftragNeuAnlegen*>(
        YGetUcServer()->GetUseCase(Y_Uc_DorvFAuftragNeuAnlegen::StaticClassName() + "|" + ExternInstance));
    // The cast gives null both when the instance is missing and when it has another type; either
    // way the answer is false and the file is not read.
    return uc && uc->ErzeugeFertigungsAuftragAusExtern(fileName);
}

bool Y_Uc_Dorv::YPMAuftraegeSynchronisieren(Y_Pac_Basis* parent)
{
    // The documents are synchronised by the document edit use case; without it there is nothing to do.
    auto* belege = FindUseCase<Y_Uc_DorvBelegBearbeiten>();
    return belege && belege->SynchronisierenAuftraegeMitYPM(parent);
}

// Move assignment deletes the process held so far, after the new one has been taken over; an empty
// pointer just drops the old one.
void Y_Uc_Dorv::AdoptRemoteMasterProcess(std::unique_ptr<Y_RemoteMasterProcess> process)
{
    m_remoteMaster = std::move(process);
}

bool Y_Uc_Dorv::SendInterProcessMessage(const Y_LStringW& first, const Y_LStringW& second)
{
    // False without an adopted process, so callers need not check for one first.
    return m_remoteMaster && m_remoteMaster->SendMessageToProcess(first, second, Y_LStringW());
}
