#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

Y_Uc_DorvFAuftragBearbeiten::Y_Uc_DorvFAuftragBearbeiten(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace)
{
    Init();
}

Y_Uc_DorvFAuftragBearbeiten::Y_Uc_DorvFAuftragBearbeiten(const Y_Uc_DorvFAuftragBearbeiten& other)
    : Y_Uc_DorvBasis(other)
{
}

Y_Uc_DorvFAuftragBearbeiten& Y_Uc_DorvFAuftragBearbeiten::operator=(const Y_Uc_DorvFAuftragBearbeiten& other)
{
    if (this != &other) Y_Uc_DorvBasis::operator=(other);
    return *this;
}

Y_Uc_DorvFAuftragBearbeiten::~Y_Uc_DorvFAuftragBearbeiten() { Destroy(); }

Y_Uc_Basis* Y_Uc_DorvFAuftragBearbeiten::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFAuftragBearbeiten(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragBearbeiten::Clone() const
{
    return std::make_unique<Y_Uc_DorvFAuftragBearbeiten>(GetWorkSpace());
}

bool Y_Uc_DorvFAuftragBearbeiten::Init()
{
    RegisterTables({Y_DorvFertigungsAuftrag::GetStaticDataContainerDef()});
    return true;
}

void Y_Uc_DorvFAuftragBearbeiten::Destroy() { m_model = nullptr; }

bool Y_Uc_DorvFAuftragBearbeiten::IsInValid() const { return Y_Uc_DorvBasis::IsInValid(); }

bool Y_Uc_DorvFAuftragBearbeiten::Start() { return !IsInValid() && ReloadData(); }

bool Y_Uc_DorvFAuftragBearbeiten::ReloadData() { return true; }

bool Y_Uc_DorvFAuftragBearbeiten::RefreshData() { return m_fAuftrag != nullptr; }

void Y_Uc_DorvFAuftragBearbeiten::Update(Y_Uc_Basis* /*sender*/, const Y_UcMsg& /*message*/) {}

bool Y_Uc_DorvFAuftragBearbeiten::GetFAuftragDataForNupaService(Y_ExchangeItemClass& /*item*/,
                                                                Y_DorvFertigungsAuftrag* /*fAuftrag*/)
{
    return false;
}

Y_DorvFertigungsPosition* Y_Uc_DorvFAuftragBearbeiten::GetFPosition(const Y_ID& /*positionId*/) { return nullptr; }

std::unique_ptr<Y_DorvFertigungsPositionListe> Y_Uc_DorvFAuftragBearbeiten::LoadFPositionListe(
    const Y_ID& /*fAuftragId*/)
{
    return nullptr;
}
