#pragma once
#include "siblings/BusinessPartnerStandIn.h"
#include "siblings/CapacityPlanningStandIn.h"
#include "siblings/DocumentEntryStandIn.h"
#include "siblings/PositionTableStandIn.h"
#include "siblings/ProcessStandIn.h"
#include "siblings/SalesDocumentStandIn.h"

// The stand-in sibling modules of one database, brought up and taken down together: the host
// registers them for its commands, a test fixture for its cases. The stand-ins are owned here and
// registered with the foreign-service registry as external providers.
class Y_SiblingStandIns {
public:
    explicit Y_SiblingStandIns(IDataBase* db) : m_sales(db), m_processes(m_sales) {}
    ~Y_SiblingStandIns() { Unregister(); }
    Y_SiblingStandIns(const Y_SiblingStandIns&) = delete;
    Y_SiblingStandIns& operator=(const Y_SiblingStandIns&) = delete;

    // Creates the sales-document tables when they are missing and registers every module. False
    // (reason in error, nothing left registered) when the tables cannot be made or a key is taken.
    bool Register(Y_Error& error);
    void Unregister();

    Y_SalesDocumentStandIn& Sales() { return m_sales; }
    Y_CapacityPlanningStandIn& CapacityPlanning() { return m_capacity; }
    Y_BusinessPartnerStandIn& BusinessPartners() { return m_partners; }
    Y_PositionTableStandIn& PositionTables() { return m_positionTables; }
    Y_ProcessStandIn& Processes() { return m_processes; }
    Y_DocumentEntryStandIn& DocumentEntry() { return m_documentEntry; }

    static constexpr const char* KeyModuleTaken = "SIBLING_ERR_MODULE_TAKEN";

private:
    Y_SalesDocumentStandIn m_sales;
    Y_CapacityPlanningStandIn m_capacity;
    Y_BusinessPartnerStandIn m_partners;
    Y_PositionTableStandIn m_positionTables;
    Y_ProcessStandIn m_processes;
    Y_DocumentEntryStandIn m_documentEntry;

    std::vector<Y_ScriptedServiceProvider*> Modules();
};
