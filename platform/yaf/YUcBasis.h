#pragma once
#include <memory>
#include <vector>

#include "YDI32U.h"
#include "yaf/YUcMsg.h"
#include "yaf/YValidator.h"

class IWorkSpace;
class IStorable;
class Y_DataContainerDefList;
class Y_Report;

// Declares the naming members of a use case: those of every class plus the static GetClassNameW.
#define Y_DECLARE_USECASE(Name)                                              \
    Y_DECLARE_CLASSNAME(Name)                                                \
public:                                                                      \
    static Y_LStringW GetClassNameW() { return StaticClassName(); }

// Base of every use case. A use case works on one workspace (not owned), may be asked to refresh
// by the framework, and tells the use cases on its notifier list of its changes (InformNotifiers;
// each receives the notice through Update). The lists are kept in step both ways, so a use case
// that is destroyed leaves no dangling entry behind on either side.
class Y_Uc_Basis : public IObject {
public:
    explicit Y_Uc_Basis(IWorkSpace* workSpace);
    Y_Uc_Basis(const Y_Uc_Basis& other);
    Y_Uc_Basis& operator=(const Y_Uc_Basis& other);
    ~Y_Uc_Basis() override;

    static Y_LStringW GetClassNameW() { return "Y_Uc_Basis"; }

    IWorkSpace* GetWorkSpace() const { return m_workSpace; }
    // Invalid without a workspace.
    virtual bool IsInValid() const { return m_workSpace == nullptr; }

    // Puts the caller on the notifier list (once); a null caller is ignored. False when nothing was added.
    bool AddToNotifierList(Y_Uc_Basis* notifier);
    bool RemoveFromNotifierList(Y_Uc_Basis* notifier);
    bool IsOnNotifierList(const Y_Uc_Basis* notifier) const;
    int GetNotifierCount() const;
    // Calls Update(this, message) of every use case on the notifier list, in the order they were added.
    // A notifier taken off the list meanwhile (also by an earlier Update) is skipped.
    void InformNotifiers(const Y_UcMsg& message);
    // True when this use case is on the notifier list of the given one.
    bool IsInServerList(const Y_Uc_Basis* server) const;

    // A key typed or imported must hold more than blanks; false (with "YAF_ERR_KEY_EMPTY" in the
    // error when given) otherwise.
    static bool IsValidKeyString(const Y_LStringW& key, Y_Error* error = nullptr);
    // The installation's key validator for keys of at most the given length (null for length < 1).
    static std::unique_ptr<Y_Validator> CreateKeyValidator(int maxLength);

    // Locks a whole table under a key for this process's user (all or nothing); false with the
    // holder reported when somebody else holds it.
    bool LockTable(const Y_LStringW& tableName, const Y_LStringW& key);
    bool UnLockTable(const Y_LStringW& tableName, const Y_LStringW& key);

    // Framework hooks, in slot order.
    virtual IErrorHandler* GetErrorHandler() const;
    virtual Y_LStringW GetUseCaseName() const { return ClassName(); }
    virtual bool ReloadData() { return true; }
    virtual bool RefreshData() { return true; }
    virtual void Update(Y_Uc_Basis* sender, const Y_UcMsg& message);
    virtual bool Suspend() { return true; }
    virtual bool Restart() { return true; }
    virtual bool Start() { return !IsInValid(); }
    virtual bool Stop() { return true; }
    virtual bool IsBatchUc() const { return false; }
    virtual bool CheckForUniqueObjNames(const Y_LStringW& className, Y_Error& error);
    virtual bool CheckReferences(const IStorable* object, Y_Error& error);
    virtual bool EnumPossibleReferencedClasses(Y_String_Array& classNames);
    virtual bool AreKeysEqual(const IStorable* a, const IStorable* b) const { return a == b; }
    virtual bool EnumOwnedTables(Y_DataContainerDefList& definitions);
    virtual bool CreateSystemEntries() { return true; }
    virtual bool GetReport(Y_Report& report);
    // A new use case of the same class on the same workspace (not a copy); null when the class
    // does not offer one.
    virtual std::unique_ptr<Y_Uc_Basis> Clone() const { return nullptr; }

private:
    void Detach();

    IWorkSpace* m_workSpace = nullptr;
    std::vector<Y_Uc_Basis*> m_notifiers;   // told of this use case's changes
    std::vector<Y_Uc_Basis*> m_servers;     // the use cases whose notifier list holds this one
};
