// DrRecordPropId: the ids of the properties every table record has
// (4001-4099), read and set through the engine's property calls with a record
// handle; each record kind's own ids begin at kRecPropClassFirst.
#pragma once

enum DrRecordPropId : int {
    kRecPropId = 4001,
    kRecPropName = 4002,
    kRecPropDescription = 4003,
    kRecPropDrawing = 4004,
    kRecPropDeleted = 4005,
    kRecPropLinkedId = 4010,
    kRecPropType = 4011,
    kRecPropStatus = 4012,
    kRecPropUsageCount = 4013,
    kRecPropBlobSize = 4051,
    kRecPropBlobData = 4052,
    kRecPropBlobText = 4053,
    kRecPropUserInt1 = 4060,  // ... the user ints and doubles, one id each
    kRecPropUserDouble1 = 4070,
    kRecPropClassFirst = 4100,
};
