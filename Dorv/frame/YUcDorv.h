#pragma once
#include <memory>
#include <vector>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YPacModelDorv.h"
#include "Dorv/frame/YUcDorvBasis.h"

// The component's entry point. The host creates it on its workspace (Create), hands it to the
// use-case server under "Y_Uc_Dorv" and starts it. Creating it registers the component's tables
// with the workspace's database; starting it registers the component's use cases with the use-case
// server and brings up the component's own service provider "dorv". Afterwards it offers the host
// its entries and its model; the rest of the component finds the host's workspace through it.
class DORV_EXPORT Y_Uc_Dorv : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_Dorv)
public:
    // A use case registered at start: its class name and its factory.
    struct UseCaseEntry {
        const char* className;
        Y_Uc_Basis* (*create)(IWorkSpace*);   // null while the use case is not part of the component
    };

    explicit Y_Uc_Dorv(IWorkSpace* workSpace);
    ~Y_Uc_Dorv() override;
    Y_Uc_Dorv(const Y_Uc_Dorv&) = delete;
    Y_Uc_Dorv& operator=(const Y_Uc_Dorv&) = delete;

    // The factory the host uses.
    static Y_Uc_Basis* Create(IWorkSpace* workSpace);

    // Registers the four tables with the workspace's database; false without a database.
    bool Init();

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    void Update(Y_Uc_Basis* sender, const Y_UcMsg& message) override;
    bool Start() override;
    bool Stop() override { return true; }
    bool EnumOwnedTables(Y_DataContainerDefList& definitions) override;
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    Y_Pac_Model_Dorv* GetModel() const { return m_model.get(); }

    // The instance of the order creation that reads external production files.
    static constexpr const char* ExternInstance = "Neu";

    // Host entries: create an order from an external production file; synchronise all production
    // documents with the sales-document module. False when the use case that does it is missing.
    bool ExterneFertigungEinlesen(const Y_LStringW& fileName);
    bool YPMAuftraegeSynchronisieren(Y_Pac_Basis* parent);

    // Takes the master process over; one adopted before is deleted.
    void AdoptRemoteMasterProcess(std::unique_ptr<Y_RemoteMasterProcess> process);
    bool SendInterProcessMessage(const Y_LStringW& first, const Y_LStringW& second);

    // The tables the component owns, in the order they are registered.
    static std::vector<const Y_DataContainerDef*> GetOwnedTableDefinitions();
    // The use cases the root registers at start, in their fixed order.
    static const std::vector<UseCaseEntry>& GetUseCaseEntries();

    // Invalid without workspace or without model.
    bool IsInValid() const override;

protected:
    bool RegisterUseCases();
    // Deletes the master process, then the model.
    void Destroy();

private:
    std::unique_ptr<Y_Pac_Model_Dorv> m_model;
    std::unique_ptr<Y_RemoteMasterProcess> m_remoteMaster;
};
