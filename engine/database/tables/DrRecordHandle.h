// Table records that a host hands in: checked through the live-handle set
// before anything of them is read.
#pragma once

#include <cstdint>

class CWvObject;
class DrDbTableRecord;

// The record a handle names: live, with the record tag and, with type 0 or
// more, of that table type; else null.
DrDbTableRecord* RecordFromHandle(const void* handle, int32_t type = -1);
// A live object with the record tag.
bool IsLiveRecord(const CWvObject* object);
