#pragma once
#include <memory>
#include <vector>

#include "YUI32U.h"
#include "ycs/YDateFormat.h"

// The client (Mandant) the workstation works for, with its regional scheme: the locale in which
// lists compare and format their values. One process works for one client at a time.
class Y_Mandant : public Y_MemBase {
public:
    Y_Mandant(Y_LStringW key, Y_LStringW name, Y_LStringW regionalSchema)
        : m_key(std::move(key)), m_name(std::move(name)), m_regionalSchema(std::move(regionalSchema)) {}
    const Y_LStringW& GetKey() const { return m_key; }
    const Y_LStringW& GetName() const { return m_name; }
    // Empty when the client has none.
    const Y_LStringW& GetRegionalSchema() const { return m_regionalSchema; }
    // How the regional scheme writes dates (the standard without a scheme).
    const Y_DateFormat& GetDateFormat() const { return Y_DateFormat::ForRegionalSchema(m_regionalSchema); }

private:
    Y_LStringW m_key;
    Y_LStringW m_name;
    Y_LStringW m_regionalSchema;
};

// The clients' service. It starts with the installation's standard client ("1", regional scheme
// "de_DE"); a host or a test may put another one in place, or none.
class Y_UC_Mandanten : public Y_MemBase {
public:
    Y_UC_Mandanten();
    // The current client, or null.
    const Y_Mandant* GetMandant() const { return m_mandant.get(); }
    void SetMandant(std::unique_ptr<Y_Mandant> mandant) { m_mandant = std::move(mandant); }
    static std::unique_ptr<Y_Mandant> CreateStandardMandant();

private:
    std::unique_ptr<Y_Mandant> m_mandant;
};

Y_UC_Mandanten* YGetMandantenServer();

// What formats and compares the values of a list in a regional scheme.
class Y_SimpleFormatContext {
public:
    explicit Y_SimpleFormatContext(Y_LStringW regionalSchema) : m_regionalSchema(std::move(regionalSchema)) {}
    const Y_LStringW& GetRegionalSchema() const { return m_regionalSchema; }
    // The information that travels with every field question of a sort in this context.
    Y_FieldContainerInfo CreateFieldContainerInfo() const { return Y_FieldContainerInfo(m_regionalSchema); }

private:
    Y_LStringW m_regionalSchema;
};

// The goods groups (Warengruppen) of the installation: an id and a text each. The common services
// keep them; the host and tests add the ones they use.
class Y_UC_WarenGruppen : public Y_MemBase {
public:
    struct WarenGruppe {
        Y_ID id;
        Y_LStringW text;
    };
    // False for an empty text, an invalid id or one already known.
    bool AddWarenGruppe(const Y_ID& id, const Y_LStringW& text);
    // The group of the text (exact), or null.
    const WarenGruppe* FindByText(const Y_LStringW& text) const;
    const WarenGruppe* FindById(const Y_ID& id) const;
    const std::vector<WarenGruppe>& GetAll() const { return m_groups; }
    void RemoveAll() { m_groups.clear(); }

private:
    std::vector<WarenGruppe> m_groups;
};

Y_UC_WarenGruppen* YGetWarenGruppenServer();
