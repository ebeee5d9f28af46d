#pragma once
#include "common/schema.h"

#include <QString>

namespace velmora {

// Declares the company's definition tables (`isyeri`, `bolum`, `gorev`, `sendika`,
// `sendikalilar`) and the shared profession list `meslekler` of AnaData/MeslekAna.db.
// Start-up and tests call it before the files are opened; running it again is harmless.
void registerPersonnelDefinitionTables();

// The declarations themselves, for the stores of these tables.
const TableDef& workplaceTable();
const TableDef& departmentTable();
const TableDef& dutyTable();
const TableDef& unionTable();
const TableDef& unionMemberTable();
const TableDef& professionTable();

namespace defs {
inline const QString workplaces = QStringLiteral("isyeri");
inline const QString departments = QStringLiteral("bolum");
inline const QString duties = QStringLiteral("gorev");
inline const QString unions = QStringLiteral("sendika");
inline const QString unionMembers = QStringLiteral("sendikalilar");
inline const QString professions = QStringLiteral("meslekler");
} // namespace defs

} // namespace velmora
