/*
 * Passes notices from models to their observers and keeps a model's changed flag and initial field
 * values. Observers are held as plain pointers and not owned, so each must be removed before it is
 * destroyed.
 */
#include "yaf/YModelBasis.h"

#include <algorithm>

bool Y_Observable::AddObserver(Y_Observer* observer)
{
    if (!observer) return false;
    std::lock_guard lock(m_mutex);
    // A second registration is refused, so no observer gets the same notice twice.
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return false;
    m_observers.push_back(observer);
    return true;
}

bool Y_Observable::RemoveObserver(Y_Observer* observer)
{
    std::lock_guard lock(m_mutex);
    return std::erase(m_observers, observer) > 0;
}

bool Y_Observable::HasObserver(const Y_Observer* observer) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

int Y_Observable::GetObserverCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_observers.size());
}

void Y_Observable::NotifyObservers(const IMvcMsg& message)
{
    std::vector<Y_Observer*> targets;
    {
        std::lock_guard lock(m_mutex);
        // Delivery works on a copy and without the lock, so observers may add or remove others
        // during a notice without disturbing the loop. One added meanwhile gets its first notice
        // next time.
        targets = m_observers;
    }
    for (Y_Observer* o : targets)
        if (HasObserver(o)) o->OnModelMsg(this, message);
}

void Y_Model_Basis::SetChanged(const IMvcMsg& message)
{
    // Set before notifying, so views that ask HasChanged during the notice already see it.
    m_changed = true;
    NotifyObservers(message);
}

bool Y_Model_Basis::GetInitialValue(const Y_LStringW& key, Y_LStringW& value) const
{
    auto it = m_initialValues.find(key);
    if (it == m_initialValues.end()) return false;
    value = it->second;
    return true;
}

void Y_Model_Basis::SetInitialValue(const Y_LStringW& key, const Y_LStringW& value)
{
    m_initialValues.insert_or_assign(key, value);
}
