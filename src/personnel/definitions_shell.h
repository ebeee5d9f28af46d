#pragma once

namespace velmora {

// Start-up: declares the definition tables and adds the shared personnel list, the workplace,
// department, duty, union, profession and transfer windows at their places in the start-up
// order, with the handlers of their task-bar items and the person search (`PersonelBul`).
void registerPersonnelDefinitionWindows();

} // namespace velmora
