/*
 * Owns the components in the order they are added and lends them out by index.
 */
#include "ComponentList.h"

void TComponentList::Add(std::unique_ptr<IComponent> component)
{
    Items.push_back(std::move(component));
}

std::int32_t TComponentList::ComponentCount() const
{
    return static_cast<std::int32_t>(Items.size());
}

IComponent& TComponentList::Components(std::int32_t index)
{
    // A negative or too-large index throws std::out_of_range.
    return *Items.at(static_cast<std::size_t>(index));
}
