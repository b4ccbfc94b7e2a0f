// The address fields that a container names by a member of enumFieldData, with the property tag
// of each: the property id in the high 16 bits, its type in the low 16 bits. Two members
// (Business2 and Office2 telephone numbers) name the same tag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace contactra::engine {

struct FieldTagEntry {
  std::int32_t field;      // the enumFieldData value
  const char* name;        // its name in the type library
  std::uint32_t prop_tag;  // the property tag it reads
};

inline constexpr std::array<FieldTagEntry, 63> kFieldTags{{
    {0, "enum_Account", 0x3A00001E},
    {1, "enum_Alternate_Recipient", 0x3A010102},
    {2, "enum_Callback_Telephone_Number", 0x3A02001E},
    {3, "enum_Conversion_Prohibited", 0x3A03000B},
    {4, "enum_Disclose_Recipients", 0x3A04000B},
    {5, "enum_Generation", 0x3A05001E},
    {6, "enum_Given_Name", 0x3A06001E},
    {7, "enum_Government_Id_Number", 0x3A07001E},
    {8, "enum_Office_Telephone_Number", 0x3A08001E},
    {9, "enum_Home_Telephone_Number", 0x3A09001E},
    {10, "enum_Initials", 0x3A0A001E},
    {11, "enum_Keyword", 0x3A0B001E},
    {12, "enum_Language", 0x3A0C001E},
    {13, "enum_Location", 0x3A0D001E},
    {14, "enum_Mail_Permission", 0x3A0E000B},
    {15, "enum_Mhs_Common_Name", 0x3A0F001E},
    {16, "enum_Organizational_Id_Number", 0x3A10001E},
    {17, "enum_Surname", 0x3A11001E},
    {18, "enum_Original_Entryid", 0x3A120102},
    {19, "enum_Original_Display_Name", 0x3A13001E},
    {20, "enum_Original_Search_Key", 0x3A140102},
    {21, "enum_Postal_Address", 0x3A15001E},
    {22, "enum_Company_Name", 0x3A16001E},
    {23, "enum_Title", 0x3A17001E},
    {24, "enum_Department_Name", 0x3A18001E},
    {25, "enum_Office_Location", 0x3A19001E},
    {26, "enum_Primary_Telephone_Number", 0x3A1A001E},
    {27, "enum_Business2_Telephone_Number", 0x3A1B001E},
    {28, "enum_Office2_Telephone_Number", 0x3A1B001E},
    {29, "enum_Cellular_Telephone_Number", 0x3A1C001E},
    {30, "enum_Radio_Telephone_Number", 0x3A1D001E},
    {31, "enum_Car_Telephone_Number", 0x3A1E001E},
    {32, "enum_Other_Telephone_Number", 0x3A1F001E},
    {33, "enum_Transmitable_Display_Name", 0x3A20001E},
    {34, "enum_Pager_Telephone_Number", 0x3A21001E},
    {35, "enum_User_Certificate", 0x3A220102},
    {36, "enum_Primary_Fax_Number", 0x3A23001E},
    {37, "enum_Business_Fax_Number", 0x3A24001E},
    {38, "enum_Home_Fax_Number", 0x3A25001E},
    {39, "enum_Country", 0x3A26001E},
    {40, "enum_Locality", 0x3A27001E},
    {41, "enum_State_Or_Province", 0x3A28001E},
    {42, "enum_Street_Address", 0x3A29001E},
    {43, "enum_Postal_Code", 0x3A2A001E},
    {44, "enum_Post_Office_Box", 0x3A2B001E},
    {45, "enum_Telex_Number", 0x3A2C001E},
    {46, "enum_Isdn_Number", 0x3A2D001E},
    {47, "enum_Assistant_Telephone_Number", 0x3A2E001E},
    {48, "enum_Home2_Telephone_Number", 0x3A2F001E},
    {49, "enum_Assistant", 0x3A30001E},
    {50, "enum_Send_Rich_Info", 0x3A40000B},
    {51, "enum_Display_Name", 0x3001001E},
    {52, "enum_AddrType", 0x3002001E},
    {53, "enum_EMail_Address", 0x3003001E},
    {54, "enum_Comment", 0x3004001E},
    {55, "enum_Depth", 0x30050003},
    {56, "enum_Provider_Display", 0x3006001E},
    {57, "enum_Creation_Time", 0x30070040},
    {58, "enum_Last_Modification_Time", 0x30080040},
    {59, "enum_Resource_Flags", 0x30090003},
    {60, "enum_Provider_Dll_Name", 0x300A001E},
    {61, "enum_Search_Key", 0x300B0102},
    {62, "enum_Provider_UID", 0x300C0102},
}};

static_assert(kFieldTags.size() == 63);
static_assert(kFieldTags[62].field == 62 && kFieldTags[62].prop_tag == 0x300C0102);

// The property tag of the member named `name` in the type library ("enum_Surname"); a name that
// names no member does not compile.
consteval std::uint32_t prop_tag_named(std::string_view name) {
  for (const FieldTagEntry& entry : kFieldTags) {
    if (name == entry.name) return entry.prop_tag;
  }
  throw "no member of enumFieldData has this name";
}

// The enumFieldData value above which a field tag is itself a property tag.
inline constexpr std::int32_t kLastFieldEnumValue = 65;

// The property tag a field tag reads: a listed member's tag, 0 for 63 to 65 and every negative
// value, and any value above 65 unchanged.
constexpr std::uint32_t field_tag_to_prop_tag(std::int32_t field_tag) {
  if (field_tag > kLastFieldEnumValue) return static_cast<std::uint32_t>(field_tag);
  if (field_tag < 0 || field_tag >= static_cast<std::int32_t>(kFieldTags.size())) return 0;
  return kFieldTags[static_cast<std::size_t>(field_tag)].prop_tag;
}

}  // namespace contactra::engine
