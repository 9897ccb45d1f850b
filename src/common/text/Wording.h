// Wording that follows the user's region: mainland terms in mainland mode,
// dialog filter entries, the file-registry sort clause and the question asked
// when a file is to be saved into a folder that no longer exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyr {

// Outside mainland mode the text unchanged. In mainland mode 27 Taiwanese
// terms are replaced by mainland terms, in a fixed order ("存檔" before
// "檔案"). The result stays Big5: the front end shows Big5 texts in
// simplified characters in mainland mode (SimplifiedForMainland), which is
// what the conversion to GB2312 gave on the mainland code page.
std::string LocalizeWording(std::string_view text);

// Why a command shown on a window cannot run: its tool is not in this build
// (built false), or the user lacks the right. name is its caption as shown.
std::string CommandUnavailableText(const std::string& name, bool built);

// One description and mask of a dialog filter: "<kind>的 CSV 資料檔 [*.CSV]|*.CSV".
std::string MakeFileFilterEntry(std::string_view kindName, std::string_view extName,
                                std::string_view extWithoutMask);

// The file-registry sort state that reverses the default direction.
inline constexpr std::uint32_t kReversedSortState = 0xFFFFFF;

// "Order By <column> [Desc], <tie-break>" for the file-registry listing
// sorted by a grid column; dates sort newest first unless the state is
// reversed. A column name that is not a plain identifier sorts by FileName.
std::string FileMgrOrderClause(std::string_view columnName, std::uint32_t sortState);

// Asks where to save a file whose folder is missing: the new full path, the
// unchanged path when the save dialog is cancelled, or an empty text when the
// user cancels the question.
std::string AskSaveAsOnMissingFolder(std::string_view kindWord, std::string_view filter,
                                     std::string_view path);

}  // namespace vyr
