// The other master form of a block import or export, read or prepared in
// WorkSourcePath, and the copies of blocks between it and the loaded one.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Reads the source master form of an import into WorkSourcePath. False with
// the extension message, "找不到來源的主表單檔 !" or "來源的主表單檔讀取錯誤 !";
// on success fullPath is the file's full path.
bool OpenSourceMasterForm(const std::string& name, std::string& fullPath);

// Reads the target master form of an export into WorkSourcePath, or for a
// name that does not exist asks "要建立一個新主表單檔嗎 ?" and on Yes prepares
// empty tables written in the file date of the master form read last. False
// with "接收的主表單檔讀取錯誤 !", with "接收的主表單檔名稱錯誤 !" for a bare
// ".DBT", or on No.
bool OpenTargetMasterForm(const std::string& name, std::string& fullPath);

// Copies the blocks named into the loaded master form (import), or into the
// target in WorkSourcePath and writes the target file (export). Answers how
// many were copied; an export that copied something and could not write the
// file answers -1.
int ImportBlocks(const std::vector<std::string>& names);
int ExportBlocks(const std::vector<std::string>& names, const std::string& targetFile);

}  // namespace vyr
