#pragma once
#include <map>
#include <memory>
#include <vector>

#include "YAF32U.h"
#include "ycs/YVeltoIdentityListe.h"

class Y_DataBase;
class Y_ServiceCallProcessor;

// One recipient of a workflow message: a user (login), a group of users, an e-mail address, or a
// text mark whose value, filled from the object the message is about, names the recipient.
class Y_MsgRecipient {
public:
    // The stored numbers are part of the archive form: do not renumber.
    enum class Art : std::uint8_t { User = 1, Group = 2, Address = 3, TextMarke = 4 };

    Y_MsgRecipient() = default;
    Y_MsgRecipient(Art art, Y_LStringW key, Y_LStringW name = {}) : m_art(art), m_key(std::move(key)), m_name(std::move(name)) {}

    Art GetArt() const { return m_art; }
    const Y_LStringW& GetKey() const { return m_key; }
    const Y_LStringW& GetName() const { return m_name; }
    void SetName(const Y_LStringW& name) { m_name = name; }

    // The text form "user:KEY", "group:KEY", "mail:ADDRESS" or "mark:NAME" (kind without case).
    static bool FromText(const Y_LStringW& text, Y_MsgRecipient& recipient, Y_Error* error = nullptr);
    Y_LStringW ToText() const;
    // What a person reads: the name with the key, or the key.
    Y_LStringW GetDisplayText() const;

    friend bool operator==(const Y_MsgRecipient&, const Y_MsgRecipient&) = default;

private:
    Art m_art = Art::User;
    Y_LStringW m_key;
    Y_LStringW m_name;
};

// The recipients of a configured task.
class Y_MsgRecipientListe {
public:
    void Add(const Y_MsgRecipient& r) { m_items.push_back(r); }
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    const Y_MsgRecipient* GetAt(int i) const
    {
        return (i >= 0 && i < GetCount()) ? &m_items[static_cast<std::size_t>(i)] : nullptr;
    }
    const std::vector<Y_MsgRecipient>& Items() const { return m_items; }

    // Archive form: [UByte version 1][Int32 count] then per recipient [UByte kind][key][name]. A
    // load that fails leaves the list empty and reports the archive.
    void StoreToArchive(Y_Archive& ar) const;
    bool LoadFromArchive(Y_Archive& ar);
    // The archive as a blob, as the configuration stores it.
    X_Blob ToBlob() const;
    Y_LStringW ToText() const;   // the text forms, joined by ", "

    friend bool operator==(const Y_MsgRecipientListe&, const Y_MsgRecipientListe&) = default;

private:
    std::vector<Y_MsgRecipient> m_items;
};

// What the object of a message offers its recipients: the recipients it names itself, and text
// marks (name to value) that recipient texts and recipient lists refer to.
class Y_EmpfaengerTextMarken {
public:
    Y_MsgRecipientListe& GetRecipients() { return m_recipients; }
    const Y_MsgRecipientListe& GetRecipients() const { return m_recipients; }
    void SetMarke(const Y_LStringW& name, const Y_LStringW& value) { m_marken[name] = value; }
    // False when the object has no such mark.
    bool GetMarke(const Y_LStringW& name, Y_LStringW& value) const;
    const std::map<Y_LStringW, Y_LStringW, Y_LessNoCase>& GetMarken() const { return m_marken; }
    void RemoveAll()
    {
        m_recipients.RemoveAll();
        m_marken.clear();
    }

private:
    Y_MsgRecipientListe m_recipients;
    std::map<Y_LStringW, Y_LStringW, Y_LessNoCase> m_marken;
};

// The users and groups that messages can go to, kept in the table YCS_MSGEMPFAENGER: a user row
// (login, name, e-mail address, the group it belongs to) or a group row (key, name). A user is
// also known when the installation's user manager knows the login.
struct Y_MsgEmpfaengerEintrag {
    Y_ID id;
    Y_MsgRecipient::Art art = Y_MsgRecipient::Art::User;   // User or Group
    Y_LStringW key;
    Y_LStringW name;
    Y_LStringW email;
    Y_LStringW gruppe;
};

class Y_MsgEmpfaengerVerzeichnis {
public:
    static constexpr const char* TableName = "YCS_MSGEMPFAENGER";
    static constexpr int TableVersion = 1;

    static std::unique_ptr<Y_DataContainerDef> CreateDataContainerDef();
    static bool EnsureTable(Y_DataBase* db);
    // Adds or replaces the row of the kind and key; the key must be given, an e-mail address must
    // be one.
    static bool Put(Y_DataBase* db, Y_MsgEmpfaengerEintrag& entry);
    static bool Read(Y_DataBase* db, std::vector<Y_MsgEmpfaengerEintrag>& entries);
    // The user of the login (also one that only the user manager knows); false when none.
    static bool FindUser(Y_DataBase* db, const Y_LStringW& login, Y_MsgEmpfaengerEintrag& user);
    // The members of the group; false when there is no such group.
    static bool GetGroupMembers(Y_DataBase* db, const Y_LStringW& group, std::vector<Y_MsgEmpfaengerEintrag>& members);
};

// Base of the visitors that collect what a message needs: the workspace they read through, the
// error they report into.
class Y_VisitorBasis : public IObject {
public:
    explicit Y_VisitorBasis(IWorkSpace* workSpace, IWorkerThread* thread = nullptr)
        : m_pWorkSpace(workSpace), m_pThread(thread)
    {
    }
    ~Y_VisitorBasis() override = default;

    IWorkSpace* GetWorkSpace() const { return m_pWorkSpace; }
    IWorkerThread* GetThread() const { return m_pThread; }
    const Y_Error& GetError() const { return m_Error; }
    Y_Error& GetError() { return m_Error; }

protected:
    IWorkSpace* m_pWorkSpace;
    IWorkerThread* m_pThread;
    Y_Error m_Error;
};

// Asks the sales-document module for a document's data by the document's id (service
// "$msg_get_beleg_data"); the reply goes to the caller. False with the call's error otherwise.
bool YCS_RequestBelegDaten(Y_ServiceCallProcessor& processor, const Y_ID& belegId,
                           std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error);

// Collects the references of a message: the identities of the document, its process and its
// business partner (and whatever a module adds of its own).
class Y_MsgItemRefDatenErsteller : public Y_VisitorBasis {
public:
    using Y_VisitorBasis::Y_VisitorBasis;
    ~Y_MsgItemRefDatenErsteller() override = default;

    Y_VeltoIdentityListe& GetIdentityListe() { return m_IdentityListe; }
    const Y_VeltoIdentityListe& GetIdentityListe() const { return m_IdentityListe; }

    // Adds the identity of the sales document of the id. Unless known is set, the sales-document
    // module is asked for the document's number, kind, description, process and partner numbers.
    bool AddBelegIdentity(const Y_ID& belegId, bool known, Y_ServiceCallProcessor& processor);
    // Adds the identity of the process or partner of the id (as its module answered it).
    bool AddVorgangIdentity(const Y_ID& vorgangId, bool known, Y_ServiceCallProcessor& processor);
    bool AddGpIdentity(const Y_ID& gpId, bool known, Y_ServiceCallProcessor& processor);

protected:
    Y_VeltoIdentityListe m_IdentityListe;
};

// Collects the recipients and text marks that the document of a message offers: the customer's
// name and e-mail address, the document's and process's numbers.
class Y_MsgRecipientErmittler : public Y_VisitorBasis {
public:
    using Y_VisitorBasis::Y_VisitorBasis;
    ~Y_MsgRecipientErmittler() override = default;

    Y_EmpfaengerTextMarken& GetEmpfaengerTextMarken() { return m_EmpfaengerTextMarken; }
    const Y_EmpfaengerTextMarken& GetEmpfaengerTextMarken() const { return m_EmpfaengerTextMarken; }

    // Adds what the sales document of the id offers (asking the sales-document module unless known
    // is set, in which case there is nothing to add).
    bool AddBelegRecipients(const Y_ID& belegId, bool known, Y_ServiceCallProcessor& processor);

protected:
    Y_EmpfaengerTextMarken m_EmpfaengerTextMarken;
};
