/*
 * Links use cases so that one can send messages to others, and gives them helpers for table locks
 * and key checks. Each link is stored twice, in the sender's m_notifiers and in the receiver's
 * m_servers, and both sides change under one shared mutex. The second list lets a dying object
 * find the senders that still point at it.
 */
#include "yaf/YUcBasis.h"

#include <algorithm>
#include <mutex>

#include "yaf/YSettings.h"
#include "ydi/YLock.h"

namespace {
// One lock for every notifier list: the lists of two use cases change together.
std::recursive_mutex& ListMutex()
{
    static std::recursive_mutex m;
    return m;
}

bool Contains(const std::vector<Y_Uc_Basis*>& v, const Y_Uc_Basis* p)
{
    return std::find(v.begin(), v.end(), p) != v.end();
}
}  // namespace

Y_Uc_Basis::Y_Uc_Basis(IWorkSpace* workSpace) : m_workSpace(workSpace) {}

// A copy works on the same workspace but is on nobody's list.
Y_Uc_Basis::Y_Uc_Basis(const Y_Uc_Basis& other) : IObject(other), m_workSpace(other.m_workSpace) {}

// Takes over the workspace only. The links stay, because they belong to this object's address and
// the other ends still refer to it.
Y_Uc_Basis& Y_Uc_Basis::operator=(const Y_Uc_Basis& other)
{
    m_workSpace = other.m_workSpace;
    return *this;
}

Y_Uc_Basis::~Y_Uc_Basis() { Detach(); }

// Erases this object at the far end of its links first, then drops its own lists; clearing them
// earlier would lose the way to those far ends and leave dangling pointers there.
void Y_Uc_Basis::Detach()
{
    std::lock_guard lock(ListMutex());
    for (Y_Uc_Basis* s : m_servers) std::erase(s->m_notifiers, this);
    for (Y_Uc_Basis* n : m_notifiers) std::erase(n->m_servers, this);
    m_servers.clear();
    m_notifiers.clear();
}

bool Y_Uc_Basis::AddToNotifierList(Y_Uc_Basis* notifier)
{
    if (!notifier) return false;
    std::lock_guard lock(ListMutex());
    // Refusing duplicates keeps one entry per link on both sides, so a message reaches a notifier
    // once.
    if (Contains(m_notifiers, notifier)) return false;
    m_notifiers.push_back(notifier);
    notifier->m_servers.push_back(this);
    return true;
}

bool Y_Uc_Basis::RemoveFromNotifierList(Y_Uc_Basis* notifier)
{
    if (!notifier) return false;
    std::lock_guard lock(ListMutex());
    if (!Contains(m_notifiers, notifier)) return false;
    std::erase(m_notifiers, notifier);
    std::erase(notifier->m_servers, this);
    return true;
}

bool Y_Uc_Basis::IsOnNotifierList(const Y_Uc_Basis* notifier) const
{
    std::lock_guard lock(ListMutex());
    return Contains(m_notifiers, notifier);
}

int Y_Uc_Basis::GetNotifierCount() const
{
    std::lock_guard lock(ListMutex());
    return static_cast<int>(m_notifiers.size());
}

bool Y_Uc_Basis::IsInServerList(const Y_Uc_Basis* server) const
{
    std::lock_guard lock(ListMutex());
    return Contains(m_servers, server);
}

void Y_Uc_Basis::InformNotifiers(const Y_UcMsg& message)
{
    std::vector<Y_Uc_Basis*> targets;
    {
        std::lock_guard lock(ListMutex());
        // A copy lets Update run without the mutex held and change the list without breaking the
        // loop.
        targets = m_notifiers;
    }
    for (Y_Uc_Basis* n : targets) {
        // An earlier Update may have unlinked or destroyed n. With targets A and B, if A's Update
        // removes B, B is skipped; the pointer is only compared here, not dereferenced. A notifier
        // added meanwhile gets the next message, not this one.
        if (!IsOnNotifierList(n)) continue;
        n->Update(this, message);
    }
}

IErrorHandler* Y_Uc_Basis::GetErrorHandler() const { return YGetActiveErrorHandler(); }

void Y_Uc_Basis::Update(Y_Uc_Basis*, const Y_UcMsg&) {}

// These defaults leave their arguments untouched: the checks pass, and GetReport answers false
// because it filled nothing.
bool Y_Uc_Basis::CheckForUniqueObjNames(const Y_LStringW&, Y_Error&) { return true; }
bool Y_Uc_Basis::CheckReferences(const IStorable*, Y_Error&) { return true; }
bool Y_Uc_Basis::EnumPossibleReferencedClasses(Y_String_Array&) { return true; }
bool Y_Uc_Basis::EnumOwnedTables(Y_DataContainerDefList&) { return true; }
bool Y_Uc_Basis::GetReport(Y_Report&) { return false; }

bool Y_Uc_Basis::LockTable(const Y_LStringW& tableName, const Y_LStringW& key)
{
    Y_LockCtrl* ctrl = YGetLockCtrl();
    // An empty name or an absent lock control fails silently; only a refused lock is reported
    // below.
    if (tableName.IsEmpty() || !ctrl) return false;
    if (ctrl->LockTable(tableName, key)) return true;
    // The callers only learn that the lock failed; the person is told who holds it.
    Y_Error error;
    error.AddTailErrKey("YAF_ERR_TABLELOCKED", {tableName, key});
    error.AddTailError(ctrl->GetLastError());
    if (IErrorHandler* handler = GetErrorHandler()) handler->ReportError(error);
    return false;
}

bool Y_Uc_Basis::UnLockTable(const Y_LStringW& tableName, const Y_LStringW& key)
{
    Y_LockCtrl* ctrl = YGetLockCtrl();
    return !tableName.IsEmpty() && ctrl && ctrl->UnLockTable(tableName, key);
}

bool Y_Uc_Basis::IsValidKeyString(const Y_LStringW& key, Y_Error* error)
{
    Y_LStringW t = key;
    // A key made up of blanks alone counts as empty. The caller's key is not trimmed, so
    // surrounding blanks stay in it.
    if (!t.Trim().IsEmpty()) return true;
    if (error) error->AddTailErrKey("YAF_ERR_KEY_EMPTY");
    return false;
}

// The caller owns the validator; maxLength is handed to the factory unchecked.
std::unique_ptr<Y_Validator> Y_Uc_Basis::CreateKeyValidator(int maxLength)
{
    return YGetSettings()->GetStdValidatorFactory()->CreateKeyValidator(maxLength);
}
