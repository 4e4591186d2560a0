// Builds the window registries at a fixed point of static initialisation.
//
// The program defines one RegistryStartUp right after its application object,
// in the same translation unit. Static objects of one translation unit are
// built in the order of their definitions, and each registry lives in a
// function-local static that is destroyed in the reverse order of
// construction, interleaved with the other static objects. So the
// application object comes first, then ModelessDialogList, then HandleMap,
// and at exit HandleMap goes first and the application object after both,
// whatever order the linker puts the files in.
#pragma once

class RegistryStartUp {
 public:
  RegistryStartUp();
};
