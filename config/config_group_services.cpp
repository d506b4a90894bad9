// Connections and contact details of the family's services: remote
// database, outgoing mail, the user's contact, the ordering service and app,
// a partner's order server, an online order system and the partner module
// switches. Logins and passwords are moved as stored, never interpreted.

#include "config/config_production_tables.h"

namespace tv {

// "Active" is written but never read: every start begins inactive.
const GroupTable<t_configTervaneRemoteDataBase>& TervaneRemoteDataBaseTable() {
    using G = t_configTervaneRemoteDataBase;
    // Like every table in this file, it is built once as a function-local static on its first call
    // and handed out by reference.
    static const GroupTable<G> table{"TervaneRemoteDataBase",
                                     {
                                         BoolValue(TV_FIELD_SECTION(Active)).SaveOnly(),
                                         StringValue(TV_FIELD_SECTION(DefaultAlias)),
                                         StringValue(TV_FIELD_SECTION(Driver)),
                                     }};
    return table;
}

const GroupTable<t_configEmailSettings>& EmailSettingsTable() {
    using G = t_configEmailSettings;
    // SMTPPort is kept as text, so its default is the string "25" rather than a number;
    // EmailSendingMode is the only integer row in this group.
    static const GroupTable<G> table{"EmailSettings",
                                     {
                                         IntValue(TV_FIELD_SECTION(EmailSendingMode)),
                                         StringValue(TV_FIELD_SECTION(SMTPHost)),
                                         StringValue(TV_FIELD_SECTION(SMTPPort), "25"),
                                         StringValue(TV_FIELD_SECTION(SMTPUsername)),
                                         StringValue(TV_FIELD_SECTION(SMTPPassword)),
                                         StringValue(TV_FIELD_SECTION(SenderName)),
                                         StringValue(TV_FIELD_SECTION(SenderEmail)),
                                     }};
    return table;
}

const GroupTable<t_configPersonalInformation>& PersonalInformationTable() {
    using G = t_configPersonalInformation;
    // Contact details only: every row is text, and none passes an explicit default.
    static const GroupTable<G> table{"PersonalInformation",
                                     {
                                         StringValue(TV_FIELD_SECTION(AgentName)),
                                         StringValue(TV_FIELD_SECTION(AgentEmail)),
                                         StringValue(TV_FIELD_SECTION(Company)),
                                         StringValue(TV_FIELD_SECTION(SailLoftEmail)),
                                     }};
    return table;
}

const GroupTable<t_configVorlaqConnection>& VorlaqConnectionTable() {
    using G = t_configVorlaqConnection;
    // ServerURL is stored as text and DefaultModeIsOnline as a flag; neither passes an explicit
    // default.
    static const GroupTable<G> table{"VorlaqConnection",
                                     {
                                         StringValue(TV_FIELD_SECTION(ServerURL)),
                                         BoolValue(TV_FIELD_SECTION(DefaultModeIsOnline)),
                                     }};
    return table;
}

const GroupTable<t_configVorlaqDefaultValues>& VorlaqDefaultValuesTable() {
    using G = t_configVorlaqDefaultValues;
    // This is the group's only row. GenoaTackRef defaults to -1 rather than 0, the one negative
    // default in this file.
    static const GroupTable<G> table{"VorlaqDefaultValues", {IntValue(TV_FIELD_SECTION(GenoaTackRef), -1)}};
    return table;
}

const GroupTable<t_configVorlaqMobile>& VorlaqMobileTable() {
    using G = t_configVorlaqMobile;
    // LastLoginUsed is the group's one row, a text value with no explicit default.
    static const GroupTable<G> table{"VorlaqMobile", {StringValue(TV_FIELD_SECTION(LastLoginUsed))}};
    return table;
}

const GroupTable<t_configHV>& HVTable() {
    using G = t_configHV;
    // The short field names uns and pss are used as they stand; cypData is the only row in this
    // group that defaults to true.
    static const GroupTable<G> table{"HV",
                                     {
                                         BoolValue(TV_FIELD_SECTION(useStage)),
                                         BoolValue(TV_FIELD_SECTION(cypData), true),
                                         StringValue(TV_FIELD_SECTION(uns)),
                                         StringValue(TV_FIELD_SECTION(pss)),
                                     }};
    return table;
}

const GroupTable<t_configVDN>& VDNTable() {
    using G = t_configVDN;
    // The group key is "VN", not the "VDN" of the type and of the binding line below, so the
    // stored values live under "VN"; each of the four save switches defaults to true.
    static const GroupTable<G> table{"VN",
                                     {
                                         BoolValue(TV_FIELD_SECTION(SavePakFile), true),
                                         BoolValue(TV_FIELD_SECTION(SaveDesFile), true),
                                         BoolValue(TV_FIELD_SECTION(SaveSppFile), true),
                                         BoolValue(TV_FIELD_SECTION(SavePdfFile), true),
                                     }};
    return table;
}

const GroupTable<t_configThirdPartiesModules>& ThirdPartiesModulesTable() {
    using G = t_configThirdPartiesModules;
    // VDNActive defaults to true; HalvornActive passes no explicit default.
    static const GroupTable<G> table{"ThirdPartiesModules",
                                     {
                                         BoolValue(TV_FIELD_SECTION(HalvornActive)),
                                         BoolValue(TV_FIELD_SECTION(VDNActive), true),
                                     }};
    return table;
}

// Each line names the stem shared by a table function above, for example HV for HVTable and VDN
// for VDNTable, one line per table in the same order as the tables.
TV_BIND_TABLE_GROUP(TervaneRemoteDataBase)
TV_BIND_TABLE_GROUP(EmailSettings)
TV_BIND_TABLE_GROUP(PersonalInformation)
TV_BIND_TABLE_GROUP(VorlaqConnection)
TV_BIND_TABLE_GROUP(VorlaqDefaultValues)
TV_BIND_TABLE_GROUP(VorlaqMobile)
TV_BIND_TABLE_GROUP(HV)
TV_BIND_TABLE_GROUP(VDN)
TV_BIND_TABLE_GROUP(ThirdPartiesModules)

}  // namespace tv
