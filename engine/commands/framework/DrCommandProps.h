// The command-object properties behind the API's property calls: 2001-2008
// of every command and, of host commands only, 2002 (start mode), 2010-2019
// ints, 2020-2029 doubles, 2030-2039 handles and 2040 the text (at most
// 1023 characters).
#pragma once

class CBaseCmd;
struct DrPropValue;

// False for an id the command does not have (or cannot take).
bool GetCommandProp(CBaseCmd& command, int id, DrPropValue& value);
bool PutCommandProp(CBaseCmd& command, int id, const DrPropValue& value);
