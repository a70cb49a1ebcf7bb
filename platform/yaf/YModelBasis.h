#pragma once
#include <map>
#include <mutex>
#include <vector>

#include "YRL32U.h"

class Y_Uc_Basis;

// A notice from a presentation model to its views, e.g. "REFRESH_TREELISTE": a key text, and in
// subclasses whatever else a view needs to refresh.
class IMvcMsg {
public:
    IMvcMsg() = default;
    explicit IMvcMsg(const Y_LStringW& key) : m_key(key) {}
    virtual ~IMvcMsg() = default;

    const Y_LStringW& GetKey() const { return m_key; }
    bool Is(const Y_LStringW& key) const { return m_key.EqualsNoCase(key); }

private:
    Y_LStringW m_key;
};

class Y_Observable;

// A view of a model. Headless, any object can be one: it receives the model's notices.
class Y_Observer {
public:
    virtual ~Y_Observer() = default;
    virtual void OnModelMsg(Y_Observable* sender, const IMvcMsg& message) = 0;
};

// Keeps the observers of an object and hands each notice to them in the order they were added.
// An observer that removes itself (or another) while a notice is delivered is skipped from then on.
class Y_Observable {
public:
    Y_Observable() = default;
    Y_Observable(const Y_Observable&) {}   // a copy has no observers
    Y_Observable& operator=(const Y_Observable&) { return *this; }
    virtual ~Y_Observable() = default;

    bool AddObserver(Y_Observer* observer);
    bool RemoveObserver(Y_Observer* observer);
    bool HasObserver(const Y_Observer* observer) const;
    int GetObserverCount() const;
    void NotifyObservers(const IMvcMsg& message);

private:
    mutable std::recursive_mutex m_mutex;
    std::vector<Y_Observer*> m_observers;
};

// Base of the presentation models. A model belongs to its use case (given to the constructor,
// may be null, not owned); the views call its commands and refresh on its notices.
class Y_Model_Basis : public Y_Observable, public IObject {
    Y_DECLARE_CLASSNAME(Y_Model_Basis)
public:
    explicit Y_Model_Basis(Y_Uc_Basis* useCase = nullptr) : m_useCase(useCase) {}
    ~Y_Model_Basis() override = default;

    Y_Uc_Basis* GetUseCase() const { return m_useCase; }
    void SetUseCase(Y_Uc_Basis* useCase) { m_useCase = useCase; }

    // Marks the model changed and sends the notice to every view.
    virtual void SetChanged(const IMvcMsg& message);
    void SetChanged(const Y_LStringW& key) { SetChanged(IMvcMsg(key)); }
    virtual void ClearChanged() { m_changed = false; }
    virtual bool HasChanged() const { return m_changed; }
    // Sends a notice without marking the model changed.
    void SendMsg(const IMvcMsg& message) { NotifyObservers(message); }
    void SendMsg(const Y_LStringW& key) { NotifyObservers(IMvcMsg(key)); }

    // Values a view shows in a field before the person types anything, by field key.
    virtual bool GetInitialValue(const Y_LStringW& key, Y_LStringW& value) const;
    virtual void SetInitialValue(const Y_LStringW& key, const Y_LStringW& value);

private:
    Y_Uc_Basis* m_useCase = nullptr;
    bool m_changed = false;
    std::map<Y_LStringW, Y_LStringW, Y_LessNoCase> m_initialValues;
};
