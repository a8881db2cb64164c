// The list operations: push at the head, append at the tail, remove the
// first node holding a pointer, free every node (the data stays).
#include "core/list.h"

#include "core/memory.h"

namespace {

list_node* new_node(void* data, list_node* next)
{
    auto* node = static_cast<list_node*>(mem_alloc(sizeof(list_node)));
    node->next = next;
    node->data = data;
    return node;
}

}  // namespace

void list_init(list_node** head) { *head = nullptr; }

list_node* list_push(list_node** head, void* data)
{
    *head = new_node(data, *head);
    return *head;
}

void list_append(list_node** head, void* data)
{
    list_node** link = head;
    while (*link)
        link = &(*link)->next;
    *link = new_node(data, nullptr);
}

void list_remove(list_node** head, void* data)
{
    for (list_node** link = head; *link; link = &(*link)->next) {
        if ((*link)->data == data) {
            list_node* node = *link;
            *link = node->next;
            mem_free(node);
            return;
        }
    }
}

void list_free(list_node** head)
{
    list_node* node = *head;
    while (node) {
        list_node* next = node->next;
        mem_free(node);
        node = next;
    }
    *head = nullptr;
}
