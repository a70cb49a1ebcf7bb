#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "yaf/YUcBasis.h"

// Finds use cases by class name. A class is registered with its factory and workspace; the
// first request for it creates the use case, starts it and keeps it, later requests return the
// same one. "Class|Instance" addresses a further instance of the class, made by the same factory
// on first request and kept under that name. Names compare case-insensitively. The server owns
// every use case it made (and those handed to it) and destroys them, newest first, in RemoveAll.
class Y_UcServer {
public:
    using Factory = std::function<Y_Uc_Basis*(IWorkSpace*)>;

    // False when the name is empty or already registered, or the factory is missing; the first
    // registration stays.
    bool RegisterUseCase(const Y_LStringW& className, Factory factory, IWorkSpace* workSpace);
    // Hands a use case that the host made itself to the server under a name (the root use case).
    bool AddUseCase(const Y_LStringW& name, std::unique_ptr<Y_Uc_Basis> useCase);
    // Forgets the class and destroys its instances.
    bool UnRegisterUseCase(const Y_LStringW& className);

    // The use case of the name, created on first request; null when the class is not registered,
    // the factory gives null, or the use case is asked for while its own construction runs.
    Y_Uc_Basis* GetUseCase(const Y_LStringW& name);
    // The use case when it exists, without creating it.
    Y_Uc_Basis* FindUseCase(const Y_LStringW& name) const;
    bool IsRegistered(const Y_LStringW& className) const;
    Y_String_Array GetRegisteredNames() const;   // in order of registration
    int GetInstanceCount() const;

    // Whether a use case made on request is started at once (default true).
    void SetStartOnCreate(bool start) { m_startOnCreate = start; }

    // Destroys every use case, newest first, and forgets every registration (shutdown, test fixtures).
    void RemoveAll();

private:
    struct Registration {
        Factory factory;
        IWorkSpace* workSpace = nullptr;
    };
    struct Instance {
        Y_LStringW name;
        std::unique_ptr<Y_Uc_Basis> useCase;
    };
    Instance* FindInstance(const Y_LStringW& name) const;

    mutable std::recursive_mutex m_mutex;
    std::map<Y_LStringW, Registration, Y_LessNoCase> m_registrations;
    std::vector<Y_LStringW> m_order;
    std::vector<std::unique_ptr<Instance>> m_instances;   // in order of creation
    std::vector<Y_LStringW> m_creating;
    bool m_startOnCreate = true;
};

Y_UcServer* YGetUcServer();
