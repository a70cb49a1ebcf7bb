#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "YAF32U.h"
#include "ycs/YMsgRecipient.h"
#include "ycs/YVeltoIdentityListe.h"

class Y_DataBase;
class Y_DbStatement;

// A filled message: subject and text with the marks put in, and the references it carries.
struct Y_VeltoMsgItem {
    Y_LStringW betreff;
    Y_LStringW text;
    Y_VeltoIdentityListe referenzen;
};

// A message template: a key, a subject and a text with text marks.
class Y_VeltoNachrichtenVorlage {
public:
    Y_ID id;
    Y_LStringW key;
    Y_LStringW betreff;
    Y_LStringW text;

    const Y_LStringW& GetBetreff() const { return betreff; }
    const Y_LStringW& GetMessageText() const { return text; }
    // The message for the references: subject and text with their marks filled; false with the
    // reason in the error.
    bool GetMessageItem(const Y_VeltoIdentityListe& identities, Y_VeltoMsgItem& item, Y_Error& error) const;
};

// The message templates of the table YCS_MSGVORLAGE in the database of the workspace (without one,
// the process's database). A new table starts with the standard templates of production orders.
class Y_VeltoNachrichtenVorlageServer {
public:
    static constexpr const char* TableName = "YCS_MSGVORLAGE";
    static constexpr int TableVersion = 1;
    static constexpr int MaxBetreffLength = 200;
    static constexpr int MaxTextLength = 8000;

    static std::unique_ptr<Y_DataContainerDef> CreateDataContainerDef();
    bool EnsureTable(Y_DataBase* db);
    // The template of the id (or key); false when there is none.
    bool GetVorlage(IWorkSpace* workSpace, const Y_ID& id, Y_VeltoNachrichtenVorlage& vorlage);
    bool GetVorlageByKey(IWorkSpace* workSpace, const Y_LStringW& key, Y_VeltoNachrichtenVorlage& vorlage);
    bool GetAll(IWorkSpace* workSpace, std::vector<Y_VeltoNachrichtenVorlage>& vorlagen);
    // Adds or replaces the template of the key; the id is given to it.
    bool Put(IWorkSpace* workSpace, Y_VeltoNachrichtenVorlage& vorlage);

private:
    bool Select(Y_DataBase* db, const char* where, const std::function<void(Y_DbStatement&)>& bind,
                std::vector<Y_VeltoNachrichtenVorlage>& rows);
};

Y_VeltoNachrichtenVorlageServer* YGetVeltoNachrichtenVorlageServer();

// A message to one recipient, kept in the outbox.
class Y_VeltoMsg : public IObject {
public:
    ~Y_VeltoMsg() override = default;
    // "NOTIFY", "TASK" or "EMAIL" in the outbox.
    virtual Y_LStringW GetArt() const = 0;

    // Addresses the message to the recipient (a user or an address; a group or mark must have been
    // resolved) with the subject, text and references of the item.
    bool PrepareMessage(const Y_MsgRecipient& recipient, const Y_VeltoMsgItem& item, Y_Error& error);

    const Y_MsgRecipient& GetRecipient() const { return m_recipient; }
    const Y_VeltoMsgItem& GetItem() const { return m_item; }

private:
    Y_MsgRecipient m_recipient;
    Y_VeltoMsgItem m_item;
};

// A notification: the recipient is told that something happened.
class Y_VeltoNotifyMsg : public Y_VeltoMsg {
    Y_DECLARE_CLASSNAME(Y_VeltoNotifyMsg)
public:
    Y_LStringW GetArt() const override { return "NOTIFY"; }
};

// A task message: the recipient has something to do.
class Y_VeltoTaskMsg : public Y_VeltoMsg {
    Y_DECLARE_CLASSNAME(Y_VeltoTaskMsg)
public:
    Y_LStringW GetArt() const override { return "TASK"; }
};

// One entry of the outbox.
struct Y_PostausgangEintrag {
    Y_ID id;
    int nr = 0;
    Y_LStringW art;          // NOTIFY, TASK, EMAIL
    Y_LStringW modul;
    Y_LStringW empfaenger;   // the recipient's text form, or the e-mail's recipient list
    Y_LStringW betreff;
    Y_LStringW text;
    Y_VeltoIdentityListe referenzen;
    Y_LStringW datei;        // the e-mail's file
    Y_DateTime zeit;
    Y_LStringW benutzer;     // who raised it
};

// The outbox: the table YCS_POSTAUSGANG of the notifications and task messages, and of every
// e-mail with the path of its file. Texts are stored as they are (bound values, never markup).
class Y_VeltoPostausgang {
public:
    static constexpr const char* TableName = "YCS_POSTAUSGANG";
    static constexpr int TableVersion = 1;

    static std::unique_ptr<Y_DataContainerDef> CreateDataContainerDef();
    static bool EnsureTable(Y_DataBase* db);
    // Stores the entry; its id, number and time are given to it.
    static bool Store(Y_DataBase* db, Y_PostausgangEintrag& entry);
    static bool Read(Y_DataBase* db, std::vector<Y_PostausgangEintrag>& entries);
    static bool ReadOne(Y_DataBase* db, int nr, Y_PostausgangEintrag& entry, bool& found);

    // Stores a message of a module.
    static bool StoreMessage(IWorkSpace* workSpace, const Y_LStringW& modul, const Y_VeltoMsg& message, Y_Error& error);
    // An attachment of an e-mail.
    struct Anhang {
        Y_LStringW name;
        Y_LStringW type = "application/octet-stream";
        std::vector<std::uint8_t> bytes;
    };
    // Writes the e-mail into the outbox folder beside the database and stores its entry. The
    // recipients are checked first: a text with a line break or anything that is no address
    // refuses the mail.
    static bool SendEmail(IWorkSpace* workSpace, const Y_LStringW& modul, const Y_LStringW& recipients,
                          const Y_LStringW& betreff, const Y_LStringW& text, const Anhang* anhang,
                          const Y_VeltoIdentityListe& referenzen, Y_Error& error);
};
