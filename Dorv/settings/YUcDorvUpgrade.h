#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YAF32U.h"

// The component's part in the upgrade of a database: the lowest build it upgrades from, its
// structure steps (columns and indexes of its four tables, with their versions) and its data steps
// (conversions and the one-time import of the older sales tables), each run by name.
//
// The historic definitions describe each table as a given build left it; they are built from the
// current definitions by taking the later changes away, and each call gives a new definition that
// the caller owns.
class DORV_EXPORT Y_Uc_DorvUpgrade : public Y_Uc_UpgradeBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvUpgrade)
public:
    static constexpr const char* ModuleKey = "dorv";
    // The build this component is; the upgrade brings a database to it.
    static constexpr int CurrentBuild = 4001;
    static constexpr int SmallestUpgradableBuild = 130;

    ~Y_Uc_DorvUpgrade() override;
    static Y_Uc_Basis* Create(IWorkSpace* workSpace);

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    int GetSmallestUpgradableBuild() const override { return SmallestUpgradableBuild; }
    std::unique_ptr<Upgrade::Y_StructureUpgradeStepList> CreateStructureUpgradeSteps() override;
    bool OnStructureUpgrade(const Y_LStringW& step) override;
    std::unique_ptr<Upgrade::Y_DataUpgradeStepList> CreateDataUpgradeSteps() override;
    bool OnDataUpgrade(const Y_LStringW& step, int build) override;

    // The framework's run for this component on the use case's database, with the current
    // definitions of the four tables.
    bool RunUpgrade(const Y_UpgradeFramework::Observer& observer = {});
    bool MakeUpgradePlan(Y_UpgradePlan& plan);
    // Whether the database needs an upgrade before the component can work on it.
    static bool IsUpgradeNeeded(Y_DataBase& db);

    // Historic definitions, by the build before the change that follows them.
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild3551();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild2304();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild1905();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild1711_4();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild1711_3();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild829();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild531();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFAuftragBuild416();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFBelegBuild3551();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFBelegBuild1711_4();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFBelegBuild1711_3();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFBelegBuild1708();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFBelegBuild1001();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFPositionBuild4000();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFPositionBuild3401();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFPositionBuild1902();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFPositionBuild1711_3();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFPositionBuild1711_2();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefFPositionBuild1000();
    static std::unique_ptr<Y_DataContainerDef> CreateDataContDefEinstellungenBuild1900();

    // Changes only the definition: a copy of the column after the first column of that name, or at
    // the end when there is none.
    static bool InsertDataContDefColumn(Y_DataContainerDef* def, const Y_ColumnDef& column, const Y_LStringW& after);

protected:
    explicit Y_Uc_DorvUpgrade(IWorkSpace* workSpace);

    // Column and index operations of the steps: the database and the definition change together.
    bool InsertNewColumnAfter(std::unique_ptr<Y_DataContainerDef>& def, const Y_ColumnDef& column, const Y_LStringW& after);
    bool AddNewIndex(std::unique_ptr<Y_DataContainerDef>& def, const Y_IndexDef& index);
    bool UpdateColumn(std::unique_ptr<Y_DataContainerDef>& def, const Y_ColumnDef& column, const Y_LStringW& oldName);

    bool StructureUpgradeToBuild417();
    bool StructureUpgradeToBuild532();
    bool StructureUpgradeToBuild830();
    bool StructureUpgradeToBuild1001();
    bool StructureUpgradeToBuild1002();
    bool StructureUpgradeToBuild1709();
    bool StructureUpgradeToBuild1712();
    bool DataUpgradeEnumDirektBuild1712();
    bool FinalizerUpgradeToBuild1712();
    bool StructureUpgradeToBuild1901();
    bool StructureUpgradeToBuild1903();
    bool StructureUpgradeToBuild1906();
    bool StructureUpgradeToBuild2305();
    bool StructureUpgradeToBuild3402();
    bool StructureUpgradeToBuild3552();
    bool StructureUpgradeToBuild4001();

    bool DataUpgradeFAuftragArt(int build);
    bool DataUpgradeFAuftragToBuild830();
    bool DataUpgradeFPositionToBuild908(int build);
    bool DataUpgradeFBelegToBuild909(int build);
    bool DataUpgradeEinstellungenBuild1901();

private:
    struct TablePart;
    bool RunTablePart(const TablePart& part);
};
