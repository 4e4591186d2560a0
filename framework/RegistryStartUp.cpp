#include "framework/RegistryStartUp.h"

#include "framework/HandleMap.h"
#include "framework/ModelessDialogList.h"

// HandleMap's lock may be taken while the list's is held, so the list is
// built first and outlives the map.
RegistryStartUp::RegistryStartUp() {
  ModelessDialogList::setUp();
  HandleMap::setUp();
}
