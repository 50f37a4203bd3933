// The window's components by index, in the order the form creates them.
#pragma once

#include <memory>
#include <vector>

#include "PollHost.h"

class TComponentList : public IComponentList {
public:
    void Add(std::unique_ptr<IComponent> component);

    std::int32_t ComponentCount() const override;
    IComponent& Components(std::int32_t index) override;

private:
    std::vector<std::unique_ptr<IComponent>> Items;
};
