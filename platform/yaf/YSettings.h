#pragma once
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YRL32U.h"
#include "yaf/YValidator.h"

// A 128-bit identifier (version and client identifiers of an installation).
class Y_Guid {
public:
    Y_Guid() = default;
    static Y_Guid Generate();
    // Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (braces allowed); false leaves the value as it is.
    bool FromString(const Y_LStringW& text);
    Y_LStringW ToString() const;   // lower-case, with hyphens
    bool IsNull() const;
    const std::array<std::uint8_t, 16>& GetBytes() const { return m_bytes; }
    friend bool operator==(const Y_Guid&, const Y_Guid&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

// A user the framework knows: login key, display name, short name and id.
class Y_User : public Y_MemBase {
public:
    Y_User() = default;
    Y_User(const Y_LStringW& key, const Y_LStringW& name, const Y_ID& id, const Y_LStringW& kuerzel = {})
        : m_key(key), m_name(name), m_kuerzel(kuerzel.IsEmpty() ? key.Left(10) : kuerzel), m_id(id) {}
    virtual ~Y_User() = default;

    const Y_LStringW& GetKey() const { return m_key; }
    const Y_LStringW& GetName() const { return m_name; }
    const Y_LStringW& GetKuerzel() const { return m_kuerzel; }
    const Y_ID& GetId() const { return m_id; }

private:
    Y_LStringW m_key;
    Y_LStringW m_name;
    Y_LStringW m_kuerzel;
    Y_ID m_id;
};

// The users of the installation. The current user (Y_CurrentUser) is always known; the host adds
// the others it knows of.
class IUserManager {
public:
    virtual ~IUserManager() = default;
    // By login key (case-insensitive); null when unknown. Not handed over.
    virtual const Y_User* GetUser(const Y_LStringW& key) const = 0;
    virtual const Y_User* GetUserById(const Y_ID& id) const = 0;
    // The user named by a lock's owner text ("login@host:pid" and the like: the login is the text
    // up to the first blank, "@", ":", "/", "(" or ","); null when unknown.
    virtual const Y_User* GetUserByOwnerText(const Y_LStringW& ownerText) const = 0;
    virtual const Y_User* GetCurrentUser() const = 0;
};

// Values of the installation: directories and identifiers. Every value is a text under a key;
// the typed getters read the keys below. Defaults: the base directory is DORV_HOME from the
// environment, else the working directory; pictures and reports live below it; the identifiers
// are made once per process unless the host sets the installation's own.
class ISystemSettings {
public:
    static constexpr const char* KeyBaseDirectory = "BaseDirectory";
    static constexpr const char* KeyPictureDirectory = "PictureDirectory";
    static constexpr const char* KeyReportDirectory = "ReportDirectory";
    static constexpr const char* KeyVersionIdent = "VersionIdent";
    static constexpr const char* KeyMandatorIdent = "MandatorIdent";

    virtual ~ISystemSettings() = default;
    virtual Y_LStringW GetValue(const Y_LStringW& key) const = 0;
    virtual bool HasValue(const Y_LStringW& key) const = 0;
    virtual void SetValue(const Y_LStringW& key, const Y_LStringW& value) = 0;

    Y_LStringW GetBaseDirectory() const { return GetValue(KeyBaseDirectory); }
    Y_LStringW GetPictureDirectory() const { return GetValue(KeyPictureDirectory); }
    Y_LStringW GetReportDirectory() const { return GetValue(KeyReportDirectory); }
    Y_Guid GetVersionIdent() const;
    Y_Guid GetMandatorIdent() const;
};

// Where user settings are kept beyond the process (the persistence layer installs one that
// writes a table). Keys: user login, setting key, entry name.
class IUserSettingStore {
public:
    virtual ~IUserSettingStore() = default;
    virtual bool Load(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry,
                      std::vector<std::uint8_t>& bytes) = 0;   // false when there is none
    virtual bool Save(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry,
                      const std::vector<std::uint8_t>& bytes, Y_Error& error) = 0;
    virtual bool Remove(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry) = 0;
};

// The framework's settings: system settings, the user manager and the current user's settings.
// User settings (per user, key and entry; bytes, or a text) live in memory for the process and in
// a store: the process's database (Y_DataBaseUserSettingStore) unless another store is installed.
class Y_Settings {
public:
    Y_Settings();
    ~Y_Settings();

    ISystemSettings* GetSystemSetting();
    IUserManager* GetUserManager();
    // The standard validators; the host may install its own (not owned; null: the built-in one).
    const Y_ValidatorFactory* GetStdValidatorFactory() const;
    void SetStdValidatorFactory(const Y_ValidatorFactory* factory);
    // The current user's short name, as records store it.
    Y_LStringW GetUser() const;
    // The current user; null when none is set.
    const Y_User* GetUserPtr() const;

    // Adds or replaces a user the user manager knows (the current user is always known).
    void AddUser(const Y_User& user);
    void RemoveAllUsers();

    // The current user's setting of key and entry (case-insensitive) into an archive (rewound);
    // false when there is none.
    bool GetUserSetting(const Y_LStringW& key, const Y_LStringW& entry, Y_Archive& value);
    bool SetUserSetting(const Y_LStringW& key, const Y_LStringW& entry, const Y_Archive& value, Y_Error* error = nullptr);
    bool GetUserSettingText(const Y_LStringW& key, const Y_LStringW& entry, Y_LStringW& value);
    bool SetUserSettingText(const Y_LStringW& key, const Y_LStringW& entry, const Y_LStringW& value, Y_Error* error = nullptr);
    bool RemoveUserSetting(const Y_LStringW& key, const Y_LStringW& entry);

    // Installs the store of user settings (not owned; null: the process's database).
    void SetUserSettingStore(IUserSettingStore* store);

private:
    class SystemSettings;
    class UserManager;
    bool Get(const Y_LStringW& key, const Y_LStringW& entry, std::vector<std::uint8_t>& bytes);
    bool Put(const Y_LStringW& key, const Y_LStringW& entry, const std::vector<std::uint8_t>& bytes, Y_Error* error);

    std::unique_ptr<SystemSettings> m_system;
    std::unique_ptr<UserManager> m_users;
    mutable std::mutex m_mutex;
    std::map<Y_LStringW, std::vector<std::uint8_t>, Y_LessNoCase> m_userSettings;
    IUserSettingStore* m_store = nullptr;
    std::unique_ptr<IUserSettingStore> m_dbStore;
    IUserSettingStore* Store() { return m_store ? m_store : m_dbStore.get(); }
    Y_ValidatorFactory m_stdValidators;
    std::atomic<const Y_ValidatorFactory*> m_validators{nullptr};
};

Y_Settings* YGetSettings();
