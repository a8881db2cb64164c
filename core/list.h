// The generic singly linked list. A list is a pointer to its first node
// (null when empty); the address of that pointer is the head.
#pragma once

struct list_node {
    list_node* next;
    void* data;  // the payload, not owned
};

void list_init(list_node** head);
// A new node holding data at the front; returns it.
list_node* list_push(list_node** head, void* data);
// A new node holding data at the end.
void list_append(list_node** head, void* data);
// Unlinks and frees the first node whose data pointer equals data.
void list_remove(list_node** head, void* data);
// Frees every node, not the payloads.
void list_free(list_node** head);
