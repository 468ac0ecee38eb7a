// The registration slot of the image record factory.
#include "database/tables/DrImageRecordFactory.h"

namespace {

DrImageRecordFactory*& FactorySlot() {
    static DrImageRecordFactory* factory = nullptr;
    return factory;
}

}  // namespace

DrImageRecordFactory* GetImageRecordFactory() { return FactorySlot(); }
void SetImageRecordFactory(DrImageRecordFactory* factory) { FactorySlot() = factory; }
