#pragma once

namespace tr {

void registerRecordsScene();

}  // namespace tr
